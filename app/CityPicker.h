// The window's city chooser, shown while no city is loaded: every city of the catalog
// with its grid size, chosen with the mouse, with the arrow keys and Enter, or by typing
// its name (or 1, 2, 3 as on the console) and Enter. Esc asks to end the run.
#pragma once

#include <string>
#include <vector>

class CityCatalog;
class Overlay;

class CityPicker {
  public:
    static constexpr int rowHeight = 18;   // window pixels per listed city
    static constexpr int panelWidth = 400; // centred in the window

    explicit CityPicker(const CityCatalog& catalog);

    // A typed character: printable ones add to the name, Backspace takes the last one
    // back, Enter chooses (the typed name when there is one, else the selected row), Esc
    // asks to quit.
    void key(unsigned char key);
    // The toolkit's special keys: Up, Down, Page Up, Page Down, Home, End.
    void special(int key);
    // The pointer at (x, y) in window coordinates as the toolkit gives them (origin top
    // left) of a window w x h: over a row it selects it; a click there chooses it.
    void hover(int x, int y, int w, int h);
    void click(int x, int y, int w, int h);

    // The chosen city's name, "" until one is chosen.
    const CityCatalog& catalog() const { return catalog_; }
    const std::string& chosen() const { return chosen_; }
    bool quitAsked() const { return quit_; }
    int selected() const { return selected_; }
    const std::string& typed() const { return typed_; }

    // One row on the screen: the city at index, its rectangle in window pixels from the
    // bottom left, and its text.
    struct Row {
        int index;
        int x, y, width, height;
        std::string text;
    };
    // The rows that fit a window w x h, scrolled so that the selected one shows.
    std::vector<Row> rows(int w, int h) const;
    // Draws the panel between the overlay's begin and end.
    void draw(Overlay& overlay, int w, int h) const;

  private:
    void select(int index);
    void choose(const std::string& name);
    int visibleRows(int h) const;
    int panelTop(int h) const;

    const CityCatalog& catalog_;
    int selected_ = 0;
    mutable int first_ = 0; // the first row shown, kept as the list scrolls
    std::string typed_;
    std::string message_; // why the last Enter chose nothing
    std::string chosen_;
    bool quit_ = false;
};
