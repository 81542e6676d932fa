// The picture of the scene's unchanging part — the city with its lamps unlit, and the sky —
// kept for a view that holds still: its colour and depth are copied once from the window
// into a framebuffer object and copied back each frame, in place of drawing them again.
// Frames drawn into a multisampled framebuffer keep it resolved, in textures, and have it
// drawn back (PictureRestore), since a copy cannot fill a multisampled framebuffer.
#pragma once

#include <cstdint>

#include "view/PictureRestore.h"
#include "view/RenderTarget.h"

struct FrameView;

class KeptPicture {
  public:
    // Everything the unchanging part's pixels depend on; a picture is kept for one key and
    // any change of it draws the part again.
    struct Key {
        float modelview[16] = {};
        float projection[16] = {};
        int viewport[4] = {}; // x, y, width, height in window pixels
        bool filled = true;
        bool outlines = true;
        bool antialiasing = false;
        const void* camera = nullptr;

        // The frame's view of the whole window, from camera.
        static Key of(const FrameView& view, const void* camera);

        bool operator==(const Key& other) const;
        bool operator!=(const Key& other) const { return !(*this == other); }
    };

    // What a frame does with the picture.
    enum Use {
        DrawWhole, // draw the frame as it always was: the view is new or the picture is off
        Keep,      // draw the unchanging part, then call keep: the view has held still
        Restored,  // the unchanging part is in the window already
    };

    // Needs a current rendering context: finds whether the driver can keep a picture, by
    // trying both copies once at the window's size (width x height), before any frame.
    // The frames then only write GL: they read no state or error back.
    KeptPicture(int width, int height);
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // The driver offers framebuffer objects and copies between framebuffers.
    bool available() const { return available_; }
    // Off, every frame is drawn whole; a picture kept stays, valid for its key.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // The frames are drawn into frame's framebuffer (of the window's size), or with
    // nullptr, at first, into the window's; set before each begin.
    void drawInto(const RenderTarget* frame) { frame_ = frame; }

    // At the start of a frame seen as key, before it draws; on Restored the picture has
    // been copied into the window's draw buffer, colour and depth.
    Use begin(const Key& key);
    // After a Keep frame drew the unchanging part: copies it from the window. counted is
    // what that part counted as drawn, which frames restored from it report again.
    void keep(int32_t counted);
    int32_t counted() const { return counted_; }
    void forget();

    int renewals() const { return renewals_; } // pictures kept so far
    int restores() const { return restores_; } // frames restored so far

  private:
    bool multisampled() const { return frame_ && frame_->formats().samples > 0; }
    uint32_t frameBuffer() const { return frame_ ? frame_->framebuffer() : 0; }
    bool keepResolved();                // from a multisampled frame
    bool warmUp(int width, int height); // false: the driver refuses the copies
    bool makeTarget(int width, int height);
    void dropTarget();

    bool available_ = false;
    bool enabled_ = true;
    bool kept_ = false;
    bool seen_ = false; // lastKey_ holds the previous frame's key
    Key lastKey_;
    Key keptKey_;
    int32_t counted_ = 0;
    RenderTarget::Formats formats_; // the window's: a copy of depth needs the same format
    RenderTarget target_;
    const RenderTarget* frame_ = nullptr;
    RenderTarget resolved_; // the picture of a multisampled frame, in textures
    PictureRestore restore_;
    bool keptResolved_ = false; // the picture kept is resolved_'s
    int renewals_ = 0;
    int restores_ = 0;
};
