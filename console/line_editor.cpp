// The line editor behind every prompt.
#include "console/line_editor.h"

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
    bool insertMode = true;
    ShortText lastEdit{};
    CursorShape entryShape;

    int Room() const { return width - startColumn + 1; }
    int Length() const { return static_cast<int>(text.size()); }
    CursorShape InsertShape() const { return {3, entryShape.end}; }

    void ClearLine() {
        console.MoveToColumn(1);
        console.Write(std::string(static_cast<std::size_t>(width), ' '));
        console.MoveToColumn(1);
        console.Write(prompt);
    }
    void Redraw() {
        ClearLine();
        console.Write(text);
    }

    void TypeCharacter(char c) {
        if (Length() > width - startColumn) {
            Beep(console);  // a full text refuses even an overwrite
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
        console.Write(text);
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
        text = recall.substr(0, static_cast<std::size_t>(Room()));
        console.Write(text);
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
                if (cursorColumn < width && cursorColumn < startColumn + Length()) ++cursorColumn;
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
                result = {text, LineEnding::Entered};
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
                     const ShortText& defaultText, int width) {
    const int startColumn = static_cast<int>(prompt.size()) + 1;
    EditLine line{.console = console,
                  .prompt = prompt,
                  .recall = recall,
                  .text = defaultText,
                  .width = width,
                  .startColumn = startColumn,
                  .cursorColumn = startColumn,
                  .entryShape = console.GetCursorShape()};
    console.SetCursorShape(line.InsertShape());

    console.MoveToColumn(1);
    console.Write(prompt);
    console.Write(line.text);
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

EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          const ShortText& defaultText, int width) {
    if (static_cast<int>(prompt.size() + 1 + defaultText.size()) > width) {
        return LengthFailure(console, "Prompt + default too long");
    }
    return RunEditor(console, prompt, recall, defaultText, width);
}

EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          int width) {
    if (static_cast<int>(prompt.size() + 1) > width)
        return LengthFailure(console, "Prompt too long");
    return RunEditor(console, prompt, recall, ShortText{}, width);
}

}  // namespace pv
