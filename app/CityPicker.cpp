/*
 * Keeps the state of the window's city list and draws it. Keys, special keys and the pointer
 * change the selection, the typed name or the outcome, and the caller learns the outcome by asking
 * chosen and quitAsked. Drawing and hit testing both take their rectangles from rows, so a click
 * lands on the row the user sees. rows also stores the scroll position, which is why a const
 * method can change it.
 */
#include "app/CityPicker.h"

#include <algorithm>

#include <GL/freeglut.h>

#include "app/Backdrop.h"
#include "app/CityMenu.h"
#include "app/Overlay.h"
#include "cli/CityCatalog.h"

namespace {

constexpr unsigned char escapeKey = 27;
constexpr unsigned char enterKey = 13;
constexpr unsigned char lineFeedKey = 10;
constexpr unsigned char backspaceKey = 8;
constexpr unsigned char deleteKey = 127;
constexpr size_t longestName = 40;

void* const font = GLUT_BITMAP_8_BY_13;
constexpr int padding = 10;
constexpr int titleHeight = 40;  // the title and the gap under it
constexpr int footerHeight = 64; // the typed name and the two hint lines
constexpr int textFromRowBottom = 5;

constexpr BackdropColour panelColour = {0.0f, 0.0f, 0.0f, 0.7f};
constexpr BackdropColour selectedColour = {0.2f, 0.4f, 0.8f, 0.9f};

constexpr const char* title = "Choose a city";
constexpr const char* firstHint = "Up/Down + Enter, a click, or type a name";
constexpr const char* secondHint = "The console menu answers too. Esc: quit";

// The characters from 33 to 126; a blank is left out, so a typed name holds none.
bool printable(unsigned char c) {
    return c > ' ' && c < deleteKey;
}

bool menuNumber(const std::string& text) {
    return text.size() == 1 && text[0] >= '1' && text[0] <= '3';
}

} // namespace

CityPicker::CityPicker(const CityCatalog& catalog) : catalog_(catalog) {}

void CityPicker::select(int index) {
    // An empty catalog must leave here: clamp needs its lower bound not above its upper one, and
    // count - 1 would be -1. Otherwise any index is allowed and is pulled to the nearest end.
    const int count = static_cast<int>(catalog_.entries().size());
    if (count == 0)
        return;
    selected_ = std::clamp(index, 0, count - 1);
}

void CityPicker::choose(const std::string& name) {
    chosen_ = name;
}

void CityPicker::key(unsigned char key) {
    if (key == escapeKey) {
        quit_ = true;
        return;
    }
    if (key == backspaceKey || key == deleteKey) {
        if (!typed_.empty())
            typed_.pop_back();
        // The message takes the place of the typed name when drawn, so an edit clears it to show
        // the name again.
        message_.clear();
        return;
    }
    if (key == enterKey || key == lineFeedKey) {
        // selected_ starts at 0 and changes only through select, so it is a valid index whenever
        // the catalog has entries.
        if (typed_.empty()) {
            if (!catalog_.entries().empty())
                choose(catalog_.entries()[selected_].name);
            return;
        }
        // Tested before the catalog, so "1", "2" and "3" mean the console menu's cities even if a
        // listed city had such a name.
        if (menuNumber(typed_)) {
            choose(CityMenu::cityName(typed_[0] - '0'));
            return;
        }
        if (const CityEntry* entry = catalog_.find(typed_)) {
            choose(entry->name);
            return;
        }
        // The typed text is kept, so that Backspace can correct it.
        message_ = "No city named " + typed_;
        return;
    }
    if (!printable(key) || typed_.size() >= longestName)
        return;
    typed_ += static_cast<char>(key);
    message_.clear();
    // The first city whose name starts with what is typed is selected as it is typed.
    const auto& entries = catalog_.entries();
    // Catalog order decides between several matches, case counts, and without a match the
    // selection stays where it was.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name.compare(0, typed_.size(), typed_) == 0) {
            select(static_cast<int>(i));
            break;
        }
    }
}

// Steps past either end are left to select's clamp: Page Up from row 4 asks for -6 and lands on
// row 0.
void CityPicker::special(int key) {
    const int page = 10;
    switch (key) {
    case GLUT_KEY_UP:
        select(selected_ - 1);
        break;
    case GLUT_KEY_DOWN:
        select(selected_ + 1);
        break;
    case GLUT_KEY_PAGE_UP:
        select(selected_ - page);
        break;
    case GLUT_KEY_PAGE_DOWN:
        select(selected_ + page);
        break;
    case GLUT_KEY_HOME:
        select(0);
        break;
    case GLUT_KEY_END:
        select(static_cast<int>(catalog_.entries().size()) - 1);
        break;
    default:
        break;
    }
}

int CityPicker::panelTop(int h) const {
    return h - padding;
}

int CityPicker::visibleRows(int h) const {
    // At h = 600 there remain 600 - 20 - 40 - 64 = 476 pixels, which hold 26 rows of 18. At least
    // one row is kept, however low the window.
    return std::max(1, (h - 2 * padding - titleHeight - footerHeight) / rowHeight);
}

std::vector<CityPicker::Row> CityPicker::rows(int w, int h) const {
    const int count = static_cast<int>(catalog_.entries().size());
    const int shown = std::min(count, visibleRows(h));
    // Scrolled as little as keeps the selected row in view.
    int first = std::clamp(first_, 0, std::max(0, count - shown));
    // With 10 rows shown from 0 and row 12 selected, the second test moves first to 12 - 10 + 1 =
    // 3, which makes row 12 the last one shown.
    if (selected_ < first)
        first = selected_;
    if (selected_ >= first + shown)
        first = selected_ - shown + 1;
    // Remembered so that the next call starts from this position and the list does not jump back.
    first_ = first;
    std::vector<Row> result;
    const int x = (w - panelWidth) / 2 + padding;
    // Rows are laid downwards while y counts from the bottom, so each row's y is its lower edge.
    // At h = 600 the list starts at 550 and the first row has y = 532.
    int top = panelTop(h) - titleHeight;
    for (int i = first; i < first + shown; ++i) {
        const CityEntry& entry = catalog_.entries()[i];
        std::string text = CityCatalog::describe(entry);
        if (!entry.local)
            text += "  (installed)";
        result.push_back({i, x, top - rowHeight, panelWidth - 2 * padding, rowHeight, text});
        top -= rowHeight;
    }
    return result;
}

void CityPicker::hover(int x, int y, int w, int h) {
    // The toolkit counts y from the top and the rows from the bottom: y = 0 becomes h - 1, the
    // topmost pixel.
    const int fromBottom = h - 1 - y;
    for (const Row& row : rows(w, h)) {
        if (x >= row.x && x < row.x + row.width && fromBottom >= row.y &&
            fromBottom < row.y + row.height) {
            select(row.index);
            return;
        }
    }
}

void CityPicker::click(int x, int y, int w, int h) {
    const int fromBottom = h - 1 - y;
    for (const Row& row : rows(w, h)) {
        if (x >= row.x && x < row.x + row.width && fromBottom >= row.y &&
            fromBottom < row.y + row.height) {
            select(row.index);
            choose(catalog_.entries()[row.index].name);
            return;
        }
    }
}

void CityPicker::draw(Overlay& overlay, int w, int h) const {
    const std::vector<Row> list = rows(w, h);
    const int left = (w - panelWidth) / 2;
    // The footer hangs under the last row, so the panel shrinks with a short list; an empty list
    // puts it right under the title.
    const int listBottom = list.empty() ? panelTop(h) - titleHeight : list.back().y;
    const int bottom = listBottom - footerHeight;
    Backdrop::fill(left, bottom, panelWidth, panelTop(h) - bottom, panelColour);
    overlay.drawText({left + padding, panelTop(h) - 22, title}, font);
    if (list.empty())
        overlay.drawText({left + padding, panelTop(h) - titleHeight - 13, "No city found in maps/"},
                         font);
    for (const Row& row : list) {
        // Filled before the text is drawn, or the highlight would cover it.
        if (row.index == selected_)
            Backdrop::fill(row.x, row.y, row.width, row.height, selectedColour);
        overlay.drawText({row.x + 4, row.y + textFromRowBottom, row.text}, font);
    }
    const std::string typedLine = message_.empty() ? "Name : " + typed_ + "_" : message_;
    overlay.drawText({left + padding, listBottom - 20, typedLine}, font);
    overlay.drawText({left + padding, listBottom - 40, firstHint}, font);
    overlay.drawText({left + padding, listBottom - 56, secondHint}, font);
}
