// A scene built by buildScene in a scratch working folder, with a hand-driven frame
// timer, and released again after the test, so that every test builds its own.
#pragma once

#include <cstdint>
#include <string>

#include "app/SceneState.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"

class SceneFixture : public GlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes maps/<name>.city (and .gcity) and, when asked, the images, then builds the
    // program's scene from that folder with the log at log.txt there.
    void build(const std::string& city, const std::string& buildings, bool withImages);
    // Replaces the scene's timer with one whose clock is advanced by hand, and ticks it
    // so that frameMs becomes ms (at least 34, the cap of 30 frames per second allows no
    // shorter frame).
    void setFrameMs(int32_t ms);
    std::string log() const { return ScratchDir::read(dir_.file("log.txt")); }

    ScratchDir dir_;
    SceneState scene;

  private:
    std::string previousDir_;
    bool built_ = false;
    bool handTimer_ = false;
    int32_t clockMs_ = 0;
};
