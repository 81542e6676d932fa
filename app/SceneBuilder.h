// Creates every object of the scene state in its fixed order; ends the process when the
// city cannot be loaded.
#pragma once

void buildScene();
