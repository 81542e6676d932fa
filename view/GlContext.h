// Whether a rendering context (of a window or offscreen) is current on this thread. Model classes
// compile their display lists only when one is, so the simulation runs and is tested without a
// window.
#pragma once

bool glContextCurrent();
