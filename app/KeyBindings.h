// The keys and what they do: one table, which the keyboard handling acts on and the help
// block lists line by line.
#pragma once

#include <vector>

struct SceneState;

struct KeyBinding {
    const char* help; // the help block's line
    const char* keys; // the character keys that act (letters in lower case); may be empty
    int specialKey;   // a toolkit special key that acts, or 0
    // key is the one pressed; step is the camera step of the last frame's duration. Null
    // for a line that only tells (the arrows and the mouse act on the current camera).
    void (*act)(SceneState& scene, int key, float step);
};

// In the order of the help block.
const std::vector<KeyBinding>& keyBindings();
// The binding of a character key or of a special key; null when none acts.
const KeyBinding* bindingOfKey(unsigned char key);
const KeyBinding* bindingOfSpecialKey(int key);
