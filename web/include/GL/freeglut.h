// The toolkit header the program includes, for emscripten's GLUT: its standard part plus
// the few freeglut extensions the program names (web/BrowserGl.cpp gives them).
#pragma once

#include <stdarg.h>

#include <GL/glut.h>

#define GLUT_ACTION_ON_WINDOW_CLOSE 0x01F9
#define GLUT_ACTION_GLUTMAINLOOP_RETURNS 1

#ifdef __cplusplus
extern "C" {
#endif
void glutSetOption(GLenum option, int value);
void glutCloseFunc(void (*callback)(void));
void glutMainLoopEvent(void);
void glutInitErrorFunc(void (*callback)(const char* format, va_list args));
#ifdef __cplusplus
}
#endif
