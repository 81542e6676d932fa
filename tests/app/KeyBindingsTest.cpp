#include <cctype>
#include <cstring>
#include <string>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "app/KeyBindings.h"

// Each key the table names acts through its own line and no other; every other key,
// capitals included, finds nothing.
TEST(KeyBindings, EveryListedKeyActsThroughItsOwnLineAndNoOtherKeyActs) {
    std::string listed;
    for (const KeyBinding& binding : keyBindings()) {
        SCOPED_TRACE(binding.help);
        for (const char* c = binding.keys; *c; ++c) {
            const unsigned char key = static_cast<unsigned char>(*c);
            EXPECT_EQ(bindingOfKey(key), &binding) << "key " << static_cast<int>(key);
            EXPECT_EQ(listed.find(*c), std::string::npos) << "bound twice: " << *c;
            listed += *c;
        }
        if (binding.specialKey != 0) {
            EXPECT_EQ(bindingOfSpecialKey(binding.specialKey), &binding);
        }
        // A line that names keys acts on them; a line without keys only tells.
        EXPECT_EQ(binding.act != nullptr, *binding.keys != '\0' || binding.specialKey != 0);
    }
    for (int key = 0; key < 256; ++key) {
        if (key != 0 && std::strchr(listed.c_str(), key))
            continue;
        EXPECT_EQ(bindingOfKey(static_cast<unsigned char>(key)), nullptr) << key;
    }
    for (int key : {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_RIGHT, GLUT_KEY_DOWN, GLUT_KEY_F1})
        EXPECT_EQ(bindingOfSpecialKey(key), nullptr) << key;
    EXPECT_EQ(listed, "ihpnjlqsdzcr+=-tfmagov\x1b");
}

// The help line of a binding starts with the keys it binds, as the help block shows them.
TEST(KeyBindings, HelpLinesNameTheirKeysFirst) {
    for (const KeyBinding& binding : keyBindings()) {
        const std::string help = binding.help;
        const std::string shown = help.substr(0, help.find(" = "));
        for (const char* c = binding.keys; *c; ++c) {
            if (std::isprint(static_cast<unsigned char>(*c))) {
                EXPECT_NE(shown.find(*c), std::string::npos) << help;
            }
        }
    }
}
