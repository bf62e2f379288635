// parser.cpp - .rc statements into the Resources model.
#include "parser.h"

#include "expr.h"

#include <map>

namespace pmxrc {
namespace {

// A dialog control statement other than CONTROL: its class and default style,
// in PM's names. A style given in the statement is added to the default.
struct ControlKind {
    // Compared with the statement's word exactly, case included.
    const char *keyword;
    // Held as a name, not a number; named() evaluates it when the statement is met, so the value
    // comes from the macros that were read.
    const char *className;
    // Expression text that is parsed anew for each control statement using it.
    const char *defaultStyle;
    // When false, the statement goes straight from its keyword to the id.
    bool hasText;
};

// CONTROL is deliberately absent: control() handles it when the lookup finds no entry, because its
// class is written in the statement.
const ControlKind controlKinds[] = {
    {"LTEXT", "WC_STATIC", "SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE", true},
    {"CTEXT", "WC_STATIC", "SS_TEXT | DT_CENTER | DT_TOP | WS_GROUP | WS_VISIBLE", true},
    {"RTEXT", "WC_STATIC", "SS_TEXT | DT_RIGHT | DT_TOP | WS_GROUP | WS_VISIBLE", true},
    {"GROUPBOX", "WC_STATIC", "SS_GROUPBOX | WS_GROUP | WS_VISIBLE", true},
    {"ICON", "WC_STATIC", "SS_ICON | WS_VISIBLE", true},
    {"PUSHBUTTON", "WC_BUTTON", "BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE", true},
    {"DEFPUSHBUTTON", "WC_BUTTON", "BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE", true},
    {"CHECKBOX", "WC_BUTTON", "BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE", true},
    {"AUTOCHECKBOX", "WC_BUTTON", "BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE", true},
    {"RADIOBUTTON", "WC_BUTTON", "BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE", true},
    {"AUTORADIOBUTTON", "WC_BUTTON", "BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE", true},
    {"ENTRYFIELD", "WC_ENTRYFIELD", "ES_LEFT | WS_TABSTOP | WS_VISIBLE", true},
    {"COMBOBOX", "WC_COMBOBOX", "CBS_SIMPLE | WS_TABSTOP | WS_VISIBLE", true},
    {"MLE", "WC_MLE", "WS_TABSTOP | WS_VISIBLE", true},
    {"LISTBOX", "WC_LISTBOX", "WS_TABSTOP | WS_VISIBLE", false},
    {"SPINBUTTON", "WC_SPINBUTTON", "SPBS_MASTER | WS_TABSTOP | WS_VISIBLE", false},
    {"SLIDER", "WC_SLIDER", "WS_TABSTOP | WS_VISIBLE", false},
    {"NOTEBOOK", "WC_NOTEBOOK", "WS_TABSTOP | WS_VISIBLE", false},
};

// These words are accepted and dropped; nothing about them reaches the model.
const char *const loadOptions[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "DISCARDABLE",
                                   "PURE", "IMPURE", "SEGALIGN"};

// Writes the low bytes of v, lowest first, and drops the rest: 0x1234 in 2 bytes gives 34 12, and
// -1 gives FF FF.
void appendLE(std::vector<uint8_t> &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A recursive-descent parser with a method for each kind of statement, all reading from one
// stream. A resource is built in a local object and added to res_ once it is complete; an error
// leaves by exception, so no partial result is returned.
class Parser {
public:
    Parser(TokenStream &ts, const MacroTable &macros) : ts_(ts), macros_(macros) {}

    // Reads statements until the stream ends. The value after CODEPAGE is parsed to get past it
    // and then ignored. The result is moved out, so a Parser serves for one run.
    Resources run()
    {
        while (!ts_.atEnd()) {
            Token t = ts_.next();
            if (t.kind != TokenKind::Identifier) throw Error(t.where, "statement expected, found " + describe(t));
            if (t.text == "ICON" || t.text == "POINTER") icon(t);
            else if (t.text == "STRINGTABLE") stringTable(t);
            else if (t.text == "MENU") menu(t);
            else if (t.text == "DLGTEMPLATE") dlgTemplate(t);
            else if (t.text == "CODEPAGE") evaluate(ts_);
            else throw Error(t.where, "unknown statement '" + t.text + "'");
        }
        return std::move(res_);
    }

private:
    // ---- pieces of statements ----
    int64_t number() { return evaluate(ts_).value; }
    // Ids are cut to 16 bits before they are stored or compared, so -1 becomes 65535, and 65537
    // collides with 1.
    uint32_t id() { return static_cast<uint32_t>(number()) & 0xFFFFu; }
    int32_t coord() { return static_cast<int32_t>(number()); }
    uint32_t bits() { return static_cast<uint32_t>(number()); }

    // Adjacent literals are joined as in C, so "ab" "cd" reads as abcd. A comma between them ends
    // the string.
    std::string string(std::string_view what)
    {
        Token t = ts_.next();
        if (t.kind != TokenKind::String)
            throw Error(t.where, "expected a quoted " + std::string(what) + ", found " + describe(t));
        std::string s = t.text;
        while (ts_.peek().kind == TokenKind::String) s += ts_.next().text;
        return s;
    }

    void comma(std::string_view context) { ts_.expect(",", context); }

    // The value of PM names written in this compiler (a default style), with
    // the statement's place in messages.
    uint32_t named(const char *expr, const Location &where, std::string_view statement)
    {
        // A separate stream over the expression text leaves ts_ where it is. Its tokens all carry
        // the statement's location, so messages point into the .rc file.
        TokenStream ts(tokenize(expr, where), macros_, where);
        try {
            return static_cast<uint32_t>(evaluate(ts).value);
        } catch (const Error &e) {
            // Matches the start of the message thrown by evaluate(); if that wording changes, the
            // hint about the missing definition is lost.
            std::string msg = e.what();
            if (msg.rfind("unknown name", 0) == 0)
                msg += " (needed by " + std::string(statement) + "; os2.h and the included headers do not define it)";
            else
                msg = "in the default style of " + std::string(statement) + ": " + msg;
            throw Error(where, msg);
        }
    }

    void skipLoadOptions()
    {
        // Repeats until a whole pass accepts nothing, so the options may come in any order and
        // number.
        for (bool again = true; again;) {
            again = false;
            for (const char *opt : loadOptions)
                if (ts_.accept(opt)) again = true;
        }
    }

    void begin(std::string_view context)
    {
        if (ts_.accept("BEGIN") || ts_.accept("{")) return;
        const Token &t = ts_.peek();
        throw Error(t.where, "expected BEGIN " + std::string(context) + ", found " + describe(t));
    }
    // Consumes the closing word when it finds it, so it must be called exactly once for each block
    // to be closed.
    bool end() { return ts_.accept("END") || ts_.accept("}"); }
    // Called after end() has failed, at the top of each block loop. It turns running out of input
    // into a message that names the line of the unclosed statement.
    void checkNotEof(std::string_view context, const Location &begun)
    {
        if (ts_.atEnd())
            throw Error(ts_.endWhere(), "missing END of " + std::string(context) + " begun at line " +
                                            std::to_string(begun.line));
    }

    // ---- ICON id "file" ----
    void icon(const Token &kw)
    {
        // The same keyword inside a dialog is a control and goes through control() instead.
        Icon ic = resource(kw, res_.icons, "icon");
        ts_.accept(",");
        ic.path = string("icon file name");
        res_.icons.push_back(std::move(ic));
    }

    // Refuses a second resource of a kind with the same id.
    template <typename T>
    void checkUnique(const std::vector<T> &existing, const T &item, const char *what)
    {
        // Compares within one list only, so a menu and a dialog may share an id.
        for (const T &other : existing)
            if (other.id == item.id)
                throw Error(item.where, std::string("duplicate ") + what + " id " + std::to_string(item.id) +
                                            " (first defined at " + other.where.file + ":" +
                                            std::to_string(other.where.line) + ")");
    }

    // The start of a resource statement: its id and load options.
    template <typename T>
    T resource(const Token &kw, const std::vector<T> &existing, const char *what)
    {
        T item;
        // Set before the uniqueness check, which reports this location for a duplicate.
        item.where = kw.where;
        item.id = id();
        skipLoadOptions();
        checkUnique(existing, item, what);
        return item;
    }

    // ", x, y, cx, cy" of a dialog or control.
    template <typename T>
    void rectangle(T &item)
    {
        // The comma before x is read here too, so callers stop right after the preceding field.
        comma("before x");
        item.x = coord();
        comma("after x");
        item.y = coord();
        comma("after y");
        item.cx = coord();
        comma("after cx");
        item.cy = coord();
    }

    // ---- STRINGTABLE ----
    void stringTable(const Token &kw)
    {
        skipLoadOptions();
        begin("after STRINGTABLE");
        while (!end()) {
            checkNotEof("STRINGTABLE", kw.where);
            StringEntry e;
            // Peeked before the id is consumed, so a duplicate is reported at its own entry and
            // not at the STRINGTABLE line.
            e.where = ts_.peek().where;
            e.id = id();
            ts_.accept(",");
            e.text = string("string");
            // res_.strings gathers the entries of all tables, so ids must be unique across every
            // STRINGTABLE of the input.
            checkUnique(res_.strings, e, "string");
            res_.strings.push_back(std::move(e));
        }
    }

    // ---- MENU ----
    void menu(const Token &kw)
    {
        Menu m = resource(kw, res_.menus, "menu");
        menuItems(m.items, kw.where);
        res_.menus.push_back(std::move(m));
    }

    // Reads one BEGIN to END block and calls itself for each submenu; begun is the statement named
    // if END is missing.
    void menuItems(std::vector<MenuItem> &items, const Location &begun)
    {
        begin("of a menu");
        while (!end()) {
            checkNotEof("MENU", begun);
            Token t = ts_.next();
            MenuItem item;
            // SEPARATOR is tried only after MENUITEM has matched. Such an item has no text and
            // keeps id 0.
            if (t.isIdent("MENUITEM") && ts_.accept("SEPARATOR")) {
                item.style = named("MIS_SEPARATOR", t.where, "MENUITEM SEPARATOR");
                items.push_back(std::move(item));
                continue;
            }
            if (!t.isIdent("MENUITEM") && !t.isIdent("SUBMENU"))
                throw Error(t.where, "expected MENUITEM, SUBMENU or END, found " + describe(t));
            item.isSubmenu = t.isIdent("SUBMENU");
            item.hasText = true;
            item.text = string("menu text");
            comma("after the menu text");
            item.id = id();
            // This is the default only: a style in the statement replaces it at the next step,
            // unlike control styles, which are added. MIS_TEXT is evaluated in either case, so it
            // must be defined.
            item.style = named("MIS_TEXT", t.where, t.text);
            if (ts_.accept(",")) {
                item.style = bits();
                if (ts_.accept(",")) item.attribute = bits();
            }
            if (item.isSubmenu) {
                // Added after any explicit style, so a submenu carries this bit even when the
                // statement leaves it out.
                item.style |= named("MIS_SUBMENU", t.where, "SUBMENU");
                // Passing the submenu's own location makes a missing END point at the innermost
                // open menu.
                menuItems(item.children, t.where);
            }
            items.push_back(std::move(item));
        }
    }

    // ---- DLGTEMPLATE / DIALOG ----
    void dlgTemplate(const Token &kw)
    {
        // Two blocks are nested here: the template's BEGIN encloses the DIALOG statement, whose
        // own BEGIN encloses the controls. The loop's end() closes the inner one and the check
        // after it closes the outer one.
        Dialog d = resource(kw, res_.dialogs, "dialog");
        begin("after DLGTEMPLATE");
        Token t = ts_.next();
        if (!t.isIdent("DIALOG")) throw Error(t.where, "expected DIALOG, found " + describe(t));
        d.text = string("dialog title");
        comma("after the dialog title");
        d.windowId = id();
        rectangle(d);
        // Both fields are optional and positional: frame flags can be given only after a style,
        // and what is left out stays 0.
        if (ts_.accept(",")) {
            d.style = bits();
            if (ts_.accept(",")) d.frameFlags = bits();
        }
        while (ts_.accept("PRESPARAMS")) d.presParams.push_back(presParam());
        begin("of the dialog's controls");
        while (!end()) {
            checkNotEof("DIALOG", t.where);
            d.controls.push_back(control());
        }
        if (!end()) throw Error(ts_.peek().where, "expected END of DLGTEMPLATE, found " + describe(ts_.peek()));
        res_.dialogs.push_back(std::move(d));
    }

    // A list of values: strings give their bytes and a NUL; numbers give
    // wordBytes bytes, little-endian, or 4 when written with an L suffix.
    std::vector<uint8_t> values(int wordBytes)
    {
        // With wordBytes 2, the list "Hi", 5, 7L gives 48 69 00, then 05 00, then 07 00 00 00.
        std::vector<uint8_t> out;
        // At least one value is required, since the body runs before the first comma is looked
        // for.
        do {
            if (ts_.peek().kind == TokenKind::String) {
                std::string s = string("value");
                out.insert(out.end(), s.begin(), s.end());
                out.push_back(0);
            } else {
                Value v = evaluate(ts_);
                // The L of any literal in the expression widens the whole value, so 1L + 2 takes 4
                // bytes.
                appendLE(out, static_cast<uint64_t>(v.value), v.isLong ? 4 : wordBytes);
            }
        } while (ts_.accept(","));
        return out;
    }

    // PRESPARAMS id, value...: numbers are 4-byte LONGs.
    PresParam presParam()
    {
        PresParam p;
        p.id = bits();
        comma("after the presentation parameter id");
        p.data = values(4);
        return p;
    }

    void setClass(Control &c, uint32_t value)
    {
        c.classValue = value;
        // Only the low half goes into the name: 0xFFFF0005 becomes #5.
        c.className = "#" + std::to_string(value & 0xFFFFu);
    }

    // Reads one control: keyword, optional text, id and rectangle, then class and style, then
    // trailing data. For a keyword from the table class and style come from its entry; for CONTROL
    // they are read from the statement.
    Control control()
    {
        Token kw = ts_.next();
        if (kw.kind != TokenKind::Identifier) throw Error(kw.where, "control statement expected, found " + describe(kw));
        Control c;
        const ControlKind *kind = nullptr;
        for (const ControlKind &k : controlKinds)
            if (kw.text == k.keyword) kind = &k;
        if (!kind && kw.text != "CONTROL") throw Error(kw.where, "unknown control statement '" + kw.text + "'");
        bool hasText = kind ? kind->hasText : true;
        if (hasText) {
            // An icon control may name its icon by number, which is stored as text: 12 becomes
            // #12.
            if (kw.text == "ICON" && ts_.peek().kind != TokenKind::String) c.text = "#" + std::to_string(id());
            else c.text = string("control text");
            comma("after the control text");
        }
        c.id = id();
        rectangle(c);
        if (kind) {
            setClass(c, named(kind->className, kw.where, kw.text));
            c.style = named(kind->defaultStyle, kw.where, kw.text);
            // Extra bits are combined with the default, so a statement cannot switch a default bit
            // off.
            if (ts_.accept(",")) c.style |= bits();
        } else {
            comma("before the control class");
            if (ts_.peek().kind == TokenKind::String) {
                c.className = string("class name");
                if (c.className.empty()) throw Error(kw.where, "empty class name");
            } else {
                // Copied before the expression is consumed, so the error can point at the class
                // value.
                Token at = ts_.peek();
                uint32_t v = bits();
                // A numeric class must have FFFF in its upper half: 0xFFFF0003 is accepted, a
                // plain 3 is refused.
                if ((v >> 16) != 0xFFFFu)
                    throw Error(at.where, "control class must be a WC_* value or a quoted class name");
                setClass(c, v);
            }
            // CONTROL has no default style; without one in the statement it stays 0, so even
            // visibility has to be asked for.
            if (ts_.accept(",")) c.style = bits();
        }
        // PRESPARAMS and CTLDATA may follow in any order and repeat. Each PRESPARAMS adds an
        // entry, while several CTLDATA lists are joined into one block.
        for (;;) {
            if (ts_.accept("PRESPARAMS")) c.presParams.push_back(presParam());
            else if (ts_.accept("CTLDATA")) {
                std::vector<uint8_t> data = values(2); // CTLDATA numbers are 16-bit words
                c.ctlData.insert(c.ctlData.end(), data.begin(), data.end());
                c.hasCtlData = true;
            } else break;
        }
        return c;
    }

    TokenStream &ts_;
    // Kept for named(), which builds its own streams. Like ts_ it is a reference, so the caller's
    // object must outlive the parser.
    const MacroTable &macros_;
    Resources res_;
};

} // namespace

Resources parseResources(TokenStream &ts, const MacroTable &macros)
{
    return Parser(ts, macros).run();
}

} // namespace pmxrc
