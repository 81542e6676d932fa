#include <GL/freeglut.h>

#include "app/Log.h"

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    openLog();
    closeLog();
    return 0;
}
