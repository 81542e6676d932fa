// A scene built by buildScene in a scratch working folder, with a hand-driven frame
// timer. The scene state is global and built once per process, so each test that uses
// this fixture needs a process of its own, which is how ctest runs them.
#pragma once

#include <cstdint>
#include <string>

#include "support/GlTest.h"
#include "support/ScratchDir.h"

class SceneFixture : public GlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes maps/<name>.city (and .gcity) and, when asked, the images, then builds the
    // scene from that folder with the log at log.txt there.
    void build(const std::string& city, const std::string& buildings, bool withImages);
    // Replaces the scene's timer with one whose clock is advanced by hand (once), and
    // ticks it so that frameMs becomes ms (at least 34, the cap of 30 frames per second allows no
    // shorter frame).
    void setFrameMs(int32_t ms);
    std::string log() const { return ScratchDir::read(dir_.file("log.txt")); }

    ScratchDir dir_;

  private:
    std::string previousDir_;
};
