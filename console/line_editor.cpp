// The line editor behind every prompt.
#include "console/line_editor.h"

#include <algorithm>
#include <string>

#include "console/console.h"

namespace pv {

namespace {

// One call of the editor. Columns are screen columns of the current row.
struct EditLine {
    Console& console;
    const ShortText& prompt;
    ShortText recall;  // a copy: Esc may replace it, the caller's never changes
    ShortText text;
    int width;
    int startColumn;
    int cursorColumn;
    AnswerRoom room;
    bool insertMode = true;
    bool overflowed = false;  // more was typed than the answer may hold
    int drawn = 0;            // the longest text shown since the line was cleared
    ShortText lastEdit{};
    CursorShape entryShape;

    int Length() const { return static_cast<int>(text.size()); }
    CursorShape InsertShape() const { return {3, entryShape.end}; }

    void Show() {
        console.Write(text);
        drawn = std::max(drawn, Length());
    }
    void ClearLine() {
        console.MoveToColumn(1);
        const int columns = std::max(width, startColumn - 1 + drawn);
        console.Write(std::string(static_cast<std::size_t>(columns), ' '));
        console.MoveToColumn(1);
        console.Write(prompt);
        drawn = 0;
    }
    void Redraw() {
        ClearLine();
        Show();
    }

    void TypeCharacter(char c) {
        if (Length() >= room.characters) {
            // A piped line is taken whole or refused whole, never cut.
            if (room.refuseLonger) {
                overflowed = true;
            } else {
                Beep(console);  // a full text refuses even an overwrite
            }
            return;
        }
        const auto index = static_cast<std::size_t>(cursorColumn - startColumn);
        ++cursorColumn;
        if (insertMode) {
            text.insert(index, 1, c);
        } else if (index < text.size()) {
            text[index] = c;
        } else {
            text.push_back(c);
        }
        lastEdit = text;
        // The text did not get shorter, so nothing after it needs clearing.
        console.MoveToColumn(startColumn);
        Show();
    }

    void BackSpace() {
        if (cursorColumn > startColumn) {
            text.erase(static_cast<std::size_t>(cursorColumn - startColumn - 1), 1);
            --cursorColumn;
        }
        Redraw();
        lastEdit = text;
    }

    void Delete() {
        const auto index = static_cast<std::size_t>(cursorColumn - startColumn);
        if (index < text.size()) text.erase(index, 1);
        Redraw();
        lastEdit = text;
    }

    void Escape() {
        // After an edit of this call the text is kept as the recall value, so
        // Up brings back what Esc threw away; a second Esc empties it.
        if (!lastEdit.empty()) recall = text;
        ClearLine();
        cursorColumn = startColumn;
        text.clear();
    }

    void Recall() {
        if (recall.empty()) {
            Beep(console);
            return;
        }
        ClearLine();
        text = recall.substr(0, static_cast<std::size_t>(room.characters));
        Show();
        cursorColumn = startColumn + Length();
    }

    void ExtendedKey(int scanCode) {
        switch (scanCode) {
            case Scan::Home:
                cursorColumn = startColumn;
                break;
            case Scan::Up:
                Recall();
                break;
            case Scan::Left:
                if (cursorColumn > startColumn) --cursorColumn;
                break;
            case Scan::Right:
                if (cursorColumn < startColumn + room.characters - 1 &&
                    cursorColumn < startColumn + Length()) {
                    ++cursorColumn;
                }
                break;
            case Scan::End:
                cursorColumn = startColumn + Length();
                break;
            case Scan::Insert:
                insertMode = !insertMode;
                console.SetCursorShape(insertMode ? InsertShape() : entryShape);
                break;
            case Scan::Delete:
                Delete();
                break;
            default:
                Beep(console);
                break;
        }
    }

    // Returns false once the call is over (Enter or Ctrl-C).
    bool HandleKey(int key, EditedLine& result) {
        switch (key) {
            case Key::Enter:
                console.WriteLineEnd();
                result = {text, overflowed ? LineEnding::TooLong : LineEnding::Entered};
                console.SetCursorShape(entryShape);
                return false;
            case Key::CtrlC:
                result = {{}, LineEnding::CtrlC};
                console.SetCursorShape(entryShape);
                return false;
            case Key::BackSpace:
                BackSpace();
                return true;
            case Key::Esc:
                Escape();
                return true;
            case Key::Extended:
                if (console.KeyWaiting()) ExtendedKey(console.ReadKey());
                return true;
            default:
                break;
        }
        if (key >= 32 && key <= 254) {
            TypeCharacter(static_cast<char>(key));
        } else {
            Beep(console);
        }
        return true;
    }
};

EditedLine LengthFailure(Console& console, std::string_view reason) {
    // The designed message names the editor by its old name.
    console.WriteLine("Out of range error during EDREABLN");
    console.WriteLine(reason);
    Beep(console);
    return {{}, LineEnding::OutOfRange};
}

EditedLine RunEditor(Console& console, const ShortText& prompt, const ShortText& recall,
                     const ShortText& defaultText, int width, int limit) {
    const int startColumn = static_cast<int>(prompt.size()) + 1;
    console.MoveToColumn(1);
    EditLine line{.console = console,
                  .prompt = prompt,
                  .recall = recall,
                  .text = defaultText,
                  .width = width,
                  .startColumn = startColumn,
                  .cursorColumn = startColumn,
                  .room = console.BeginAnswer(width - startColumn + 1, limit),
                  .entryShape = console.GetCursorShape()};
    console.SetCursorShape(line.InsertShape());

    console.Write(prompt);
    line.Show();
    // The cursor stands on the first character of a default, ready to accept it.
    console.MoveToColumn(startColumn);
    console.WaitForKey();

    EditedLine result;
    do {
        console.MoveToColumn(line.cursorColumn);
    } while (line.HandleKey(console.ReadKey(), result));
    return result;
}

}  // namespace

bool DefaultFits(const ShortText& prompt, const ShortText& defaultText, int width) {
    return static_cast<int>(prompt.size() + 1 + defaultText.size()) <= width;
}

EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          const ShortText& defaultText, int width, int limit) {
    if (!DefaultFits(prompt, defaultText, width)) {
        return LengthFailure(console, "Prompt + default too long");
    }
    return RunEditor(console, prompt, recall, defaultText, width, limit);
}

EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          int width, int limit) {
    if (static_cast<int>(prompt.size() + 1) > width)
        return LengthFailure(console, "Prompt too long");
    return RunEditor(console, prompt, recall, ShortText{}, width, limit);
}

}  // namespace pv
