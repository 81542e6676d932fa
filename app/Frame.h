// The display callback: one complete frame, in which the simulation advances.
#pragma once

void onDisplay();
