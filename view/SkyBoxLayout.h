// The sky box's measures and the files of its faces, in one place for the scene that shows
// it and the tool that paints its images. Needs no GL.
#pragma once

#include "city/Grid.h"

enum SkyFace { Back = 0, Front = 1, Left = 2, Right = 3, Bottom = 4, Top = 5 };

struct SkyBoxLayout {
    // 400 by 200 by 400 cells around a centre 50 cells above the ground, in world units:
    // large enough to hold every camera start-up places.
    static constexpr float sizeX = cellSize * 400.0f;
    static constexpr float sizeY = cellSize * 200.0f;
    static constexpr float sizeZ = cellSize * 400.0f;
    static constexpr float centreY = cellSize * 50.0f;
    static constexpr int faceCount = 6;

    struct FaceFile {
        SkyFace face;
        const char* file;
    };
    // In the order the scene loads them, which is the order of their log messages.
    static constexpr FaceFile faceFiles[faceCount] = {
        {Bottom, "sbox_bottom.tga"}, {Right, "sbox_right.tga"}, {Left, "sbox_left.tga"},
        {Top, "sbox_top.tga"},       {Front, "sbox_front.tga"}, {Back, "sbox_back.tga"},
    };
    // The help screen's badge, beside the faces.
    static constexpr const char* helpImageFile = "opengl.tga";

    static constexpr const char* fileOf(SkyFace face) {
        for (const FaceFile& f : faceFiles) {
            if (f.face == face)
                return f.file;
        }
        return "";
    }
};
