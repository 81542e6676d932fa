// The part of the page's rendering state that the program's attribute pushes save and
// restore — capabilities, the bound texture, culling, blending, pixel storage — as the
// program's own GL calls set it, kept as they go, with the stacks of the pushes: a push
// then reads nothing back from GL. One per rendering context, made with it.
#pragma once

#include <cstdint>
#include <vector>

class BrowserGlState {
  public:
    static constexpr int capabilityCount = 8;
    static constexpr int pixelStoreCount = 5;

    // The capabilities and pixel storage values kept, by index; the index of a name, or -1
    // for one not kept.
    static uint32_t capability(int index);
    static int capabilityIndex(uint32_t name);
    static uint32_t pixelStoreName(int index);
    static int pixelStoreIndex(uint32_t name);

    struct Attributes {
        bool enabled[capabilityCount] = {};
        uint32_t texture2d = 0; // bound to the active unit
        uint32_t cullFaceMode = 0;
        uint32_t blendSource = 0;
        uint32_t blendDestination = 0;
    };
    struct ClientAttributes {
        int32_t pixelStore[pixelStoreCount] = {};
    };

    // GL's initial state.
    BrowserGlState();

    // What the calls of the same names set.
    void enable(uint32_t name, bool on);
    void activeTexture(uint32_t unit); // GL_TEXTURE0 + i
    void bindTexture2d(uint32_t texture);
    void cullFace(uint32_t mode);
    void blendFunc(uint32_t source, uint32_t destination);
    void pixelStore(uint32_t name, int32_t value);

    const Attributes& attributes() const { return current_; }
    const ClientAttributes& clientAttributes() const { return client_; }

    // For tests only: while on, each push first reads GL back and counts the values kept
    // that differ from GL's, which the push would save in their place.
    void setChecking(bool on);
    int checks() const { return checks_; }
    int differences() const { return differences_; }

    void pushAttributes();
    // False on an empty stack; otherwise what was pushed is the state again, to be set
    // in GL by the caller.
    bool popAttributes();
    void pushClientAttributes();
    bool popClientAttributes();

  private:
    void check();
    int differencesFromGl() const;

    Attributes current_;
    // The 2D texture bound to each unit used so far; the active unit's is current_'s.
    std::vector<uint32_t> textures_;
    uint32_t activeUnit_ = 0; // from 0
    ClientAttributes client_;
    std::vector<Attributes> stack_;
    std::vector<ClientAttributes> clientStack_;
    bool checking_ = false;
    int checks_ = 0;
    int differences_ = 0;
};
