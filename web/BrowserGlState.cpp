/*
 * Keeps a copy of selected GL state as the setters report it, so that a push can save it and a pop
 * recover it without asking GL. A pop changes this copy alone; its caller then reads the
 * attributes and sends them to GL. Capabilities and pixel-store names are held by their index in
 * two tables, and names outside them are ignored. While checking is on, each push first compares
 * the copy with GL and adds up the differences.
 */
#include "web/BrowserGlState.h"

#include <GL/gl.h>

namespace {
// The capabilities the attribute groups the program pushes hold, as far as the emulation
// keeps them (texturing follows the texture coordinates there, not an enable).
constexpr uint32_t capabilities[BrowserGlState::capabilityCount] = {
    GL_ALPHA_TEST, GL_BLEND,    GL_CULL_FACE,    GL_DEPTH_TEST,
    GL_FOG,        GL_LIGHTING, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL};

// The order here is the slot order of client_.pixelStore. Both alignments must stay in the table,
// since the constructor writes at the index it looks up.
constexpr uint32_t pixelStoreNames[BrowserGlState::pixelStoreCount] = {
    GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
    GL_UNPACK_SKIP_PIXELS};
constexpr int32_t initialAlignment = 4; // both alignments; every other value starts at 0
} // namespace

uint32_t BrowserGlState::capability(int index) {
    return capabilities[index];
}

int BrowserGlState::capabilityIndex(uint32_t name) {
    for (int i = 0; i < capabilityCount; ++i)
        if (capabilities[i] == name)
            return i;
    return -1;
}

uint32_t BrowserGlState::pixelStoreName(int index) {
    return pixelStoreNames[index];
}

int BrowserGlState::pixelStoreIndex(uint32_t name) {
    for (int i = 0; i < pixelStoreCount; ++i)
        if (pixelStoreNames[i] == name)
            return i;
    return -1;
}

BrowserGlState::BrowserGlState() : textures_(1, 0) {
    // These are GL's own initial values: the setters report changes only, so the copy has to start
    // where a new context does.
    current_.cullFaceMode = GL_BACK;
    current_.blendSource = GL_ONE;
    current_.blendDestination = GL_ZERO;
    client_.pixelStore[pixelStoreIndex(GL_UNPACK_ALIGNMENT)] = initialAlignment;
    client_.pixelStore[pixelStoreIndex(GL_PACK_ALIGNMENT)] = initialAlignment;
}

void BrowserGlState::enable(uint32_t name, bool on) {
    const int i = capabilityIndex(name);
    if (i >= 0)
        current_.enabled[i] = on;
}

void BrowserGlState::activeTexture(uint32_t unit) {
    if (unit < GL_TEXTURE0)
        return; // refused by GL, which keeps the unit
    // current_ holds the active unit's binding, and that unit's slot in textures_ is brought up to
    // date only here. With texture 7 bound on unit 0, a first switch to GL_TEXTURE0 + 2 stores 7
    // in slot 0, grows the vector to three and makes the current binding 0.
    textures_[activeUnit_] = current_.texture2d;
    activeUnit_ = unit - GL_TEXTURE0;
    if (activeUnit_ >= textures_.size())
        textures_.resize(activeUnit_ + 1, 0);
    current_.texture2d = textures_[activeUnit_];
}

void BrowserGlState::bindTexture2d(uint32_t texture) {
    current_.texture2d = texture;
}

void BrowserGlState::cullFace(uint32_t mode) {
    current_.cullFaceMode = mode;
}

void BrowserGlState::blendFunc(uint32_t source, uint32_t destination) {
    current_.blendSource = source;
    current_.blendDestination = destination;
}

void BrowserGlState::pixelStore(uint32_t name, int32_t value) {
    const int i = pixelStoreIndex(name);
    if (i >= 0)
        client_.pixelStore[i] = value;
}

// Zero means the copy matches GL. Bindings of inactive units are not compared, as GL reports the
// active unit's alone.
int BrowserGlState::differencesFromGl() const {
    int differences = 0;
    auto differs = [&differences](GLenum name, int32_t kept) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        differences += value != kept;
    };
    for (int i = 0; i < capabilityCount; ++i)
        differences += (glIsEnabled(capabilities[i]) == GL_TRUE) != current_.enabled[i];
    differs(GL_ACTIVE_TEXTURE, static_cast<int32_t>(GL_TEXTURE0 + activeUnit_));
    differs(GL_TEXTURE_BINDING_2D, static_cast<int32_t>(current_.texture2d));
    differs(GL_CULL_FACE_MODE, static_cast<int32_t>(current_.cullFaceMode));
    differs(GL_BLEND_SRC_RGB, static_cast<int32_t>(current_.blendSource));
    differs(GL_BLEND_DST_RGB, static_cast<int32_t>(current_.blendDestination));
    for (int i = 0; i < pixelStoreCount; ++i)
        differs(pixelStoreNames[i], client_.pixelStore[i]);
    return differences;
}

void BrowserGlState::setChecking(bool on) {
    checking_ = on;
    // Switching either way restarts both totals.
    checks_ = differences_ = 0;
}

void BrowserGlState::check() {
    if (!checking_)
        return;
    ++checks_;
    differences_ += differencesFromGl();
}

void BrowserGlState::pushAttributes() {
    check();
    stack_.push_back(current_);
}

bool BrowserGlState::popAttributes() {
    // An empty stack leaves the state as it was, and false tells the caller there is nothing to
    // restore.
    if (stack_.empty())
        return false;
    current_ = stack_.back();
    stack_.pop_back();
    return true;
}

void BrowserGlState::pushClientAttributes() {
    check();
    clientStack_.push_back(client_);
}

bool BrowserGlState::popClientAttributes() {
    if (clientStack_.empty())
        return false;
    client_ = clientStack_.back();
    clientStack_.pop_back();
    return true;
}
