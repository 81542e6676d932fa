// Frames of a shipped city drawn from the batches and object by object (the reference),
// from every camera, filled and in lines, with and without outlines, read back and
// compared pixel by pixel, with the counts each frame drew.
#pragma once

#include <string>

struct Comparison {
    int vehicles = 300;
    bool fixedOnly = false; // the fixed cameras alone
    bool everyMode = true;  // else filled with outlines alone
};

// Builds the program's scene for the city, with traffic spread over its roads and then
// held still, runs the comparison (failing the test where the two differ beyond the
// tolerance) and releases the scene. The batched frames are drawn whole and then from the
// kept picture of the city. Prints one line per view with the differing pixels.
void compareDrawings(const std::string& city, const Comparison& comparison = Comparison());
