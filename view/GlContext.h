// Whether a rendering context (of a window or offscreen) is current on this thread. The
// drawers compile their display lists only when one is, and release them only while one is.
#pragma once

bool glContextCurrent();
