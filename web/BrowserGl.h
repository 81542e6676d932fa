// The page's side of the GL shim (web/BrowserGl.cpp): which shadow of the rendering state
// the program's GL calls keep and its attribute pushes read.
#pragma once

class BrowserGlState;

// The page's context's, before the program's first GL call; nullptr stops the keeping.
void trackGlState(BrowserGlState* state);
