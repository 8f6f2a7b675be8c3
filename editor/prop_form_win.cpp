/*
 * Shows one record's fields in the panel's controls and writes each change the user makes back
 * into that record. SetItem and UndoBtnClick clear currentItem_ while DisplayItem fills the
 * controls, so the change events that filling raises reach ItemChanged and return at once. A user
 * change comes through OnCommand or OnNotify to ItemChanged, which refuses characters the file
 * cannot store, builds a Candidate from the controls and stores it only when it differs. undoCopy_
 * holds the record as it was shown, and the memo is compared and copied on its own through
 * memoBox_.
 */
#include "editor/prop_form_win.h"

// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "autoinput/macro.h"
#include "store/field_text.h"
#include "editor/edit_button_win.h"
#include "editor/prop_ids.h"
#include "editor/prop_item.h"
#include "tools/bevel_label_win.h"
#include "tools/pass_gen_win.h"
#include "tools/value_edit_win.h"
#include "win/message_box.h"
#include "win/text.h"

namespace torvane {

namespace {

constexpr wchar_t kClassName[] = L"TPropForm";

// The buffer has room for the terminator, and the result is cut to the count GetWindowTextW
// actually copied.
std::wstring TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

// Leaves a control that already shows the text alone: no change event, caret and selection stay.
void ShowText(HWND control, const std::string& sjis) {
    const std::wstring wide = win::ToWide(sjis);
    if (TextOf(control) != wide) SetWindowTextW(control, wide.c_str());
}

// BM_SETCHECK is sent only when the box's state differs, so a box that is already right is left
// alone.
void ShowCheck(HWND box, bool checked) {
    const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
    if (static_cast<WPARAM>(SendMessageW(box, BM_GETCHECK, 0, 0)) != state) SendMessageW(box, BM_SETCHECK, state, 0);
}

bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Only the day is filled in; the time of day and the day of the week stay zero.
SYSTEMTIME ToSystemTime(TDate date) {
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

// The day a picker shows; false when its check box is off.
bool PickerDate(HWND picker, TDate& date) {
    SYSTEMTIME time{};
    // GDT_VALID means the check box is on; TryEncodeDate can still fail, and then the answer is
    // false as well.
    if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) return false;
    return TryEncodeDate(time.wYear, time.wMonth, time.wDay, date);
}

// When set is false, date holds whatever PickerDate left in it.
PickedDate Picked(HWND picker) {
    PickedDate picked;
    picked.set = PickerDate(picker, picked.date);
    return picked;
}

// Days are compared whole, so a fraction of a day in the record does not reset the picker:
// 45000.75 against a shown 45000.0 counts as the same day.
void ShowDate(HWND picker, TDate date, bool valid) {
    TDate shown = 0;
    const bool shownValid = PickerDate(picker, shown);
    if (valid && shownValid && std::trunc(shown) == std::trunc(date)) return;
    if (!valid && !shownValid) {
        // The date behind the cleared check box still follows the record.
        SYSTEMTIME time = ToSystemTime(date);
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&time));
        return;
    }
    // The date is set first with GDT_VALID, so a picker that is then cleared keeps the record's
    // day behind its check box.
    SYSTEMTIME time = ToSystemTime(date);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    // Some pickers ignore GDT_NONE without a time to go with it.
    if (!valid) SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&time));
}

// A negative length from CB_GETLBTEXTLEN counts as zero, so no entry can size a buffer from a
// negative value.
std::vector<std::string> ComboEntries(HWND combo) {
    std::vector<std::string> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        entries.push_back(win::ToSjis(text));
    }
    return entries;
}

}  // namespace

// The macro links give the macro part the current record, report a record its macros changed and
// show it again, run a macro entry, and place dialogs at the pages' corner.
TPropForm::TPropForm(PropFormHost host, HIMAGELIST toolImages)
    : host_(std::move(host)),
      layout_(toolImages),
      macros_(PropMacroLinks{[this] { return currentItem_; },
                             [this](TPassItem* record) {
                                 if (host_.MacroChanged) host_.MacroChanged(record);
                                 SetItem(record);
                             },
                             [this](int entry) {
                                 if (host_.MacroExecute) host_.MacroExecute(entry);
                             },
                             [this] { return PageCorner(); }}) {}

TPropForm::~TPropForm() = default;

// Pasted is hooked before layout_ makes the memo box, and FormCreate runs last because it wires
// the fields' events and shows the blank record.
bool TPropForm::CreatePanel(HWND owner) {
    const DisplayScale ownerScale = win::ScaleOf(owner);
    if (!CreateForm(owner, kClassName, L"プロパティ", ownerScale(kClientWidth), ownerScale(kClientHeight))) {
        return false;
    }
    memoBox_.Pasted = [this] { ItemChanged(); };
    layout_.Create(Handle(), memoBox_);
    macros_.Attach(Handle(), c_.Macro, c_.MacroVal);
    FormCreate();
    return true;
}

void TPropForm::FormCreate() {
    ShowPage(0);
    StringHidenClick();
    currentItem_ = nullptr;
    macros_.MacroClip.clear();
    // Each of the six button fields sends every change of its text to ItemChanged.
    for (TEditButton* field : {c_.UserID, c_.Passwd, c_.Serial, c_.ProdKey, c_.Hint, c_.Answer}) {
        field->OnChange = [this](TEditButton&) { ItemChanged(); };
    }
    c_.Price->OnChange = [this](TValueEdit&) { ItemChanged(); };
    // The price box asks PanelPrice whether the text fits a record's price in the currency now
    // checked, so text that does not fit is refused before any change event.
    c_.Price->Accepts = [this](const std::string& text) {
        int32_t price = 0;
        return PanelPrice(text, Checked(c_.Doller), price);
    };
    c_.Price->OnRefused = [this](TValueEdit&) { PriceRefused(); };
    // A copied password goes from the clipboard after a while whether or not it was shown.
    c_.Passwd->ClearCopyAlways = true;
    CreateToolTips();
    SetItem(nullptr);
}

// While the record is shown, currentItem_ stays null, so the change events of the filling and the
// ItemChanged that AddComboHistory may call store nothing. With a null record the blank record is
// shown and the panel keeps no record, so edits then go nowhere. undoCopy_ takes the record as it
// stands, and the undo button is disabled.
void TPropForm::SetItem(TPassItem* record) {
    currentItem_ = nullptr;
    if (!Handle()) return;
    const TPassItem& shown = record ? *record : blankItem_;
    undoCopy_ = shown;
    DisplayItem(shown);
    SendMessageW(c_.ToolBar3, TB_ENABLEBUTTON, kIdUndoBtn, FALSE);
    for (HWND combo : {c_.ShopName, c_.Company, c_.URL, c_.Mail}) AddComboHistory(combo);
    currentItem_ = record;
}

void TPropForm::AddToHistories(const PanelHistories& histories) {
    const std::pair<HWND, const std::vector<std::string>*> lists[] = {{c_.ShopName, &histories.ShopName},
                                                                      {c_.Company, &histories.Company},
                                                                      {c_.URL, &histories.URL},
                                                                      {c_.Mail, &histories.Mail}};
    // Oldest first, through the box as a shown record goes, so the lists end up in the same order.
    for (const auto& [combo, history] : lists) {
        // Each entry passes through the combo's edit text and AddComboHistory, just as a shown
        // value does, so the trimming and ordering are the same ones.
        for (auto entry = history->rbegin(); entry != history->rend(); ++entry) {
            ShowText(combo, *entry);
            AddComboHistory(combo);
        }
    }
}

// Each control is set only where it differs, so the controls that already match keep their carets.
// A price is shown as its magnitude with US$ checked when it is negative: -1500 shows "1500" with
// the box checked.
void TPropForm::DisplayItem(const TPassItem& r) {
    ShowText(c_.Title, r.Title);
    // A first date of 0 shows today instead.
    ShowDate(c_.FirstDate, r.FirstDate == 0 ? Today() : r.FirstDate, true);
    // What the pickers show right after the record is shown is kept, so Candidate can tell a date
    // the user picked from the one shown.
    firstShown_ = Picked(c_.FirstDate);
    ShowText(c_.LastDateInfo, "最終更新日：" + FormatDate(r.LastDate));
    c_.UserID->SetText(r.UserID);
    c_.Passwd->SetText(r.Passwd);
    c_.Hint->SetText(r.Hint);
    c_.Answer->SetText(r.Answer);
    c_.Serial->SetText(r.Serial);
    c_.ProdKey->SetText(r.ProdKey);
    ShowCheck(c_.Doller, r.Price < 0);
    const std::string magnitude = std::to_string(std::llabs(static_cast<long long>(r.Price)));
    if (c_.Price->Text() != magnitude) c_.Price->SetText(magnitude);
    ShowText(c_.ShopName, r.ShopName);
    ShowDate(c_.LimitDate, r.LimitDate, (r.Flags & HasLimitDate) != 0);
    limitShown_ = Picked(c_.LimitDate);
    ShowText(c_.URL, r.URL);
    ShowText(c_.Mail, r.Mail);
    ShowText(c_.Company, r.Company);
    macros_.ShowMacroNames(OwnMacroNames(r));
    if (!win::GetWindowTextSjis(c_.MacroVal->Handle()).empty()) c_.MacroVal->SetCaption("");
    memoBox_.Show(r.Memo);
    // A kind outside 0 to kKindCount - 1 becomes -1, which clears the list's selection.
    const WPARAM kind = r.Kind >= 0 && r.Kind < kKindCount ? static_cast<WPARAM>(r.Kind) : static_cast<WPARAM>(-1);
    if (static_cast<WPARAM>(SendMessageW(c_.KindList, CB_GETCURSEL, 0, 0)) != kind) {
        SendMessageW(c_.KindList, CB_SETCURSEL, kind, 0);
    }
    ShowCheck(c_.KeySplit, (r.Flags & KeySplit) != 0);
    ShowCheck(c_.SerSplit, (r.Flags & SerSplit) != 0);
}

// Requires a current record. It starts from a copy of that record, so fields the panel does not
// show keep their values, and inside ItemChanged the memo has already been moved aside.
TPassItem TPropForm::Candidate() const {
    TPassItem c = *currentItem_;
    c.Title = win::ToSjis(TextOf(c_.Title));
    // With nothing selected, CB_GETCURSEL gives -1, and that is what Kind becomes.
    c.Kind = static_cast<int32_t>(SendMessageW(c_.KindList, CB_GETCURSEL, 0, 0));
    const PickedDate first = KeptPickerDate({c.FirstDate, true}, firstShown_, Picked(c_.FirstDate));
    // A first date the picker cannot give leaves the record's first date as it was.
    if (first.set) c.FirstDate = first.date;
    const PickedDate limit =
        KeptPickerDate({c.LimitDate, (c.Flags & HasLimitDate) != 0}, limitShown_, Picked(c_.LimitDate));
    // The limit date is always taken, and whether it counts goes into the flags through hasLimit.
    c.LimitDate = limit.date;
    const bool hasLimit = limit.set;
    c.UserID = c_.UserID->Text();
    c.Passwd = c_.Passwd->Text();
    c.Hint = c_.Hint->Text();
    c.Answer = c_.Answer->Text();
    c.Serial = c_.Serial->Text();
    c.ProdKey = c_.ProdKey->Text();
    // A price the record cannot hold never gets past the box; one that still shows (the box
    // refilled from such a record) leaves the record's price alone.
    int32_t price = 0;
    if (PanelPrice(c_.Price->Text(), Checked(c_.Doller), price)) c.Price = price;
    c.ShopName = win::ToSjis(TextOf(c_.ShopName));
    c.URL = win::ToSjis(TextOf(c_.URL));
    c.Mail = win::ToSjis(TextOf(c_.Mail));
    c.Company = win::ToSjis(TextOf(c_.Company));
    c.Flags = PanelFlags(Checked(c_.KeySplit), Checked(c_.SerSplit), hasLimit);
    return c;
}

namespace {

// Keeps a record's memo aside while the record is copied and compared without it, and puts it,
// or the one that replaces it, back at the end.
class MemoAside {
public:
    // The memo is moved out, so the copy that Candidate makes and RecordsDiffer's comparison never
    // touch it. The destructor moves it back, and it does so on every exit from the scope, early
    // returns included.
    explicit MemoAside(TPassItem& item) : item_(item), memo_(std::move(item.Memo)) {}
    ~MemoAside() { item_.Memo = std::move(memo_); }
    MemoAside(const MemoAside&) = delete;
    MemoAside& operator=(const MemoAside&) = delete;
    const std::string& Memo() const { return memo_; }
    void Replace(const std::string& memo) { memo_ = memo; }

private:
    TPassItem& item_;
    std::string memo_;
};

// The edit box of a field control: the control itself, or the edit inside a combo box.
HWND EditOf(HWND control) {
    // For a combo box this is its inner edit, so EM_SETSEL reaches a control that places the
    // caret.
    const HWND inner = FindWindowExW(control, nullptr, L"Edit", nullptr);
    return inner ? inner : control;
}

// A character the file cannot hold among what the user put into the text shown, and where that
// input began. Only what changed counts, so a record that already holds bytes no character
// matches stays editable.
bool TypedUnstorable(const std::wstring& shown, const std::wstring& now, char32_t& character, size_t& at) {
    // Compares UTF-16 units. For shown "abc" and now "aXbc" the change starts at 1 and is 1 long,
    // so only "X" is searched.
    const auto units = [](const std::wstring& text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size());
    };
    const TextChange change = ChangedRange(units(shown), units(now));
    // The caret goes into the restored shown text, so it is clamped to that text's length.
    at = std::min(change.first, shown.size());
    return change.length > 0 && win::FindUnstorable(now.substr(change.first, change.length), character);
}

}  // namespace

// The field goes back to what the record holds, the caret to where the refused input began.
bool TPropForm::RefuseUnstorable() {
    // Requires a current record. Each field is compared with the record's value, and only the
    // first field whose changed part holds an unstorable character is put back.
    TPassItem& r = *currentItem_;
    const std::pair<HWND, const std::string*> fields[] = {
        {c_.Title, &r.Title},        {c_.UserID->Edit(), &r.UserID}, {c_.Passwd->Edit(), &r.Passwd},
        {c_.Hint->Edit(), &r.Hint},  {c_.Answer->Edit(), &r.Answer}, {c_.Serial->Edit(), &r.Serial},
        {c_.ProdKey->Edit(), &r.ProdKey}, {c_.ShopName, &r.ShopName}, {c_.URL, &r.URL},
        {c_.Mail, &r.Mail},          {c_.Company, &r.Company}};
    char32_t refused = 0;
    size_t caret = 0;
    HWND refusedIn = nullptr;
    for (const auto& [control, value] : fields) {
        const std::wstring now = TextOf(control);
        const std::wstring shown = win::ToWide(*value);
        if (now == shown || !TypedUnstorable(shown, now, refused, caret)) continue;
        refusedIn = control;
        SetWindowTextW(control, shown.c_str());
        SendMessageW(EditOf(control), EM_SETSEL, caret, static_cast<LPARAM>(caret));
        break;
    }
    if (!refusedIn) {
        // The memo is read again only when it is known to hold such a character.
        if (memoBox_.Exact()) return false;
        // ShownText lays the record's memo out in rows as the box does, so the change's index
        // matches a place in the box's text.
        if (!TypedUnstorable(memoBox_.ShownText(r.Memo), TextOf(c_.Memo), refused, caret)) return false;
        refusedIn = c_.Memo;
        // Showing the record's memo again puts back the box's text. The caret index is then a
        // place in that text.
        memoBox_.Show(r.Memo);
        SendMessageW(c_.Memo, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    }
    win::ShowMessageBox(Handle(), win::BoxType::Warning, win::UnstorableMessage(refused));
    // The field may sit on a page that is hidden, which cannot take the focus.
    if (IsWindow(refusedIn) && IsWindowVisible(refusedIn)) SetFocus(refusedIn);
    return true;
}

// The memo is compared on its own and copied only when it changed: a memo may be a megabyte.
void TPropForm::ItemChanged() {
    // Refused input is put back before anything is stored, so the record never holds a character
    // the file cannot keep.
    if (!currentItem_) return;
    if (RefuseUnstorable()) return;
    {
        MemoAside aside(*currentItem_);
        TPassItem candidate = Candidate();
        const std::string& memo = memoBox_.Text();
        const bool memoChanged = memo != aside.Memo();
        // Returning here still runs the aside's destructor, which gives the record its memo back.
        if (!memoChanged && !RecordsDiffer(*currentItem_, candidate)) return;
        // The candidate's memo is empty, because it was copied from the record while its memo was
        // aside. The memo from the box, or the kept one, goes back into the record when the scope
        // ends, after the candidate has replaced the record.
        if (memoChanged) aside.Replace(memo);
        *currentItem_ = std::move(candidate);
        currentItem_->LastDate = Today();
    }
    // The redisplay shows the new last-update date; controls that already match the record are
    // left alone.
    if (host_.RefreshSelectedItem) host_.RefreshSelectedItem(currentItem_);
    DisplayItem(*currentItem_);
    SendMessageW(c_.ToolBar3, TB_ENABLEBUTTON, kIdUndoBtn, TRUE);
}

// currentItem_ is null while the saved copy goes back and is shown, so the change events of that
// display store nothing. The copy includes the memo and the last-update date.
void TPropForm::UndoBtnClick() {
    if (!currentItem_) return;
    TPassItem* record = currentItem_;
    currentItem_ = nullptr;
    *record = undoCopy_;
    if (host_.RefreshSelectedItem) host_.RefreshSelectedItem(record);
    DisplayItem(*record);
    SendMessageW(c_.ToolBar3, TB_ENABLEBUTTON, kIdUndoBtn, FALSE);
    currentItem_ = record;
}

bool TPropForm::UndoEnabled() const {
    return SendMessageW(c_.ToolBar3, TB_ISBUTTONENABLED, kIdUndoBtn, 0) != 0;
}

// The text is trimmed, and the list is rebuilt only when AddHistoryEntry changed it.
// CB_RESETCONTENT empties the edit as well, and if the text put back differs from what the box
// held, as "  foo " becoming "foo" does, that is stored through ItemChanged.
void TPropForm::AddComboHistory(HWND combo) {
    const std::string text = win::GetWindowTextSjis(combo);
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) return;
    const std::vector<std::string> before = ComboEntries(combo);
    std::vector<std::string> after = before;
    AddHistoryEntry(after, trimmed);
    if (after != before) {
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const std::string& entry : after) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(entry).c_str()));
        }
    }
    // Emptying the list emptied the box; putting the trimmed text back stores it like typing.
    const std::wstring wide = win::ToWide(trimmed);
    if (TextOf(combo) != wide) {
        SetWindowTextW(combo, wide.c_str());
        ItemChanged();
    }
}

std::vector<std::string> TPropForm::History(HWND combo) const {
    return ComboEntries(combo);
}

void TPropForm::CloseBtnClick() {
    SetVisible(false);
}

void TPropForm::StringHidenClick() {
    // With PassHidden checked the password shows plainly (no mask character); otherwise every
    // character shows as '*'.
    c_.Passwd->SetPasswordChar(Checked(c_.PassHidden) ? 0 : L'*');
}

// Where the panel's dialogs open: the pages' top-left corner on the screen.
POINT TPropForm::PageCorner() const {
    POINT corner{0, 0};
    ClientToScreen(c_.PageControl1, &corner);
    return corner;
}

void TPropForm::PassBtnClick() {
    // The generator opens at the pages' corner instead of a place of its own.
    TPassGen dialog;
    dialog.placed = true;
    dialog.topLeft = PageCorner();
    // The new text reaches the record through the field's change event, like typing.
    if (dialog.ShowModal(Handle()) == IDOK) c_.Passwd->SetText(dialog.PassString);
}

void TPropForm::URLOpenBtnClick() {
    const std::string url = win::GetWindowTextSjis(c_.URL);
    if (!url.empty() && host_.BrowseURL) host_.BrowseURL(url);
}

void TPropForm::SendMailBtnClick() {
    const std::wstring mail = TextOf(c_.Mail);
    if (mail.empty()) return;
    // The address goes into a mailto: link, and whatever handles that scheme opens it.
    ShellExecuteW(Handle(), L"open", (L"mailto:" + mail).c_str(), nullptr, nullptr, SW_SHOW);
}

// A panel whose window is gone has nothing to lay out.
void TPropForm::FollowDpi(int dpi) {
    if (Handle()) layout_.FollowDpi(dpi);
}

void TPropForm::SetCompanyEditable(bool editable) {
    // The flag is kept as well as the enabled state of the label and the combo.
    companyEditable_ = editable;
    EnableWindow(c_.Label6, editable);
    EnableWindow(c_.Company, editable);
}

// The whole title selected, so that typing replaces the "ItemsN" a new record gets.
void TPropForm::FocusTitle() {
    SetFocus(c_.Title);
    SendMessageW(c_.Title, EM_SETSEL, 0, -1);
}

void TPropForm::PriceRefused() {
    // The greatest price depends on the currency checked.
    const std::string most = std::to_string(Checked(c_.Doller) ? kMaxDollarPrice : kMaxYenPrice);
    win::ShowWarning(Handle(), "金額に入力できるのは " + most + " までです");
}

// "US$" may not make a price the record cannot hold: 2147483648 is a price in dollars only.
void TPropForm::DollerClick() {
    int32_t price = 0;
    // The click has already flipped the check. If the current price no longer fits, the check is
    // flipped back and nothing is stored.
    if (!PanelPrice(c_.Price->Text(), Checked(c_.Doller), price)) {
        ShowCheck(c_.Doller, !Checked(c_.Doller));
        PriceRefused();
        return;
    }
    ItemChanged();
}

void TPropForm::CreateToolTips() {
    // TTF_IDISHWND makes each button's handle its tool id, and TTF_SUBCLASS lets the tooltip watch
    // the button's mouse messages itself.
    toolTip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    const std::pair<HWND, const wchar_t*> tips[] = {{c_.URLOpenBtn, L"URLを開く"}, {c_.SendMailBtn, L"メール送信"}};
    for (const auto& [button, text] : tips) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = Handle();
        info.uId = reinterpret_cast<UINT_PTR>(button);
        info.lpszText = const_cast<wchar_t*>(text);
        SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

std::wstring TPropForm::ToolTipText(HWND control) const {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = Handle();
    info.uId = reinterpret_cast<UINT_PTR>(control);
    wchar_t text[80] = {};
    info.lpszText = text;
    // TTM_GETTEXTW takes the buffer's size in characters, here 80.
    SendMessageW(toolTip_, TTM_GETTEXTW, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(&info));
    return text;
}

void TPropForm::ShowPage(int index) {
    SendMessageW(c_.PageControl1, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The four sheets are shown or hidden by hand, only the selected one staying visible.
    for (int i = 0; i < 4; ++i) ShowWindow(c_.TabSheet[i], i == index ? SW_SHOW : SW_HIDE);
}

int TPropForm::ActivePage() const {
    return static_cast<int>(SendMessageW(c_.PageControl1, TCM_GETCURSEL, 0, 0));
}

bool TPropForm::PreTranslateMessage(MSG& msg) {
    // Only messages for the visible panel or its children go through IsDialogMessageW, which gives
    // Tab and the other dialog keys their usual moves.
    if (!Handle() || !Visible() || (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd))) return false;
    return IsDialogMessageW(Handle(), &msg) != FALSE;
}

void TPropForm::VisibleChanged(bool visible) {
    if (host_.VisibleChanged) host_.VisibleChanged(visible);
}

bool TPropForm::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case kIdCloseBtn: CloseBtnClick(); return true;
        case kIdUndoBtn: UndoBtnClick(); return true;
        case kIdPassBtn: PassBtnClick(); return true;
        case kIdURLOpenBtn: URLOpenBtnClick(); return true;
        case kIdSendMailBtn: SendMailBtnClick(); return true;
        case kIdPassHidden: StringHidenClick(); return true;
        case kIdKeySplit:
        case kIdSerSplit:
            if (code == BN_CLICKED) ItemChanged();
            return true;
        case kIdDoller:
            if (code == BN_CLICKED) DollerClick();
            return true;
        case kIdTitle:
            if (code == EN_CHANGE) ItemChanged();
            return true;
        case kIdMemo:
            // EditChanged tells the box's own filling from the user's edits, so only the user's
            // reach the record.
            if (code == EN_CHANGE && memoBox_.EditChanged()) ItemChanged();
            return true;
        case kIdKindList:
            if (code == CBN_SELCHANGE) ItemChanged();
            return true;
        case kIdShopName:
        case kIdCompany:
        case kIdURL:
        case kIdMail:
            if (code == CBN_EDITCHANGE) {
                ItemChanged();
            } else if (code == CBN_SELCHANGE) {
                // The box shows the chosen entry only after this notification: put it there now.
                const int index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
                const std::vector<std::string> entries = ComboEntries(control);
                if (index >= 0 && index < static_cast<int>(entries.size())) {
                    SetWindowTextW(control, win::ToWide(entries[static_cast<size_t>(index)]).c_str());
                }
                ItemChanged();
            } else if (code == CBN_KILLFOCUS) {
                AddComboHistory(control);
            }
            return true;
        case kIdMacro:
            if (code == LBN_SELCHANGE) macros_.MacroClick();
            if (code == LBN_DBLCLK) macros_.MacroExecute();
            return true;
    }
    return false;
}

bool TPropForm::OnNotify(NMHDR& header) {
    switch (header.code) {
        // Either date picker changing, whether the day or the check box, stores the record.
        case DTN_DATETIMECHANGE:
            ItemChanged();
            return true;
        case TCN_SELCHANGE:
            if (header.hwndFrom == c_.PageControl1) ShowPage(ActivePage());
            return true;
        // The toolbar buttons' tooltips are looked up by their command ids.
        case TTN_GETDISPINFOW: {
            auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
            if (header.idFrom == kIdCloseBtn) info.lpszText = const_cast<wchar_t*>(L"編集パネルを閉じる");
            if (header.idFrom == kIdUndoBtn) info.lpszText = const_cast<wchar_t*>(L"編集前に戻す");
            return true;
        }
    }
    return false;
}

LRESULT TPropForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            // After the layout runs, the message still goes on to the base form.
            layout_.Layout();
            break;
        case WM_DPICHANGED:
            // Floating, moved to another display.
            FollowDpi(HIWORD(wParam));
            win::ApplySuggestedRect(Handle(), lParam);
            return 0;
        case WM_COMMAND:
            if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
            break;
        case WM_NOTIFY:
            if (OnNotify(*reinterpret_cast<NMHDR*>(lParam))) return 0;
            break;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == c_.Macro) {
                // Coordinates are read as signed, so a point on a screen left of or above the main
                // one stays negative; -1, -1 marks a menu opened from the keyboard.
                POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (point.x == -1 && point.y == -1) {  // from the keyboard: at the list's corner
                    point = POINT{0, 0};
                    ClientToScreen(c_.Macro, &point);
                }
                macros_.ShowMacroMenu(point);
                return 0;
            }
            break;
    }
    // Whatever the panel does not handle itself goes to the docking form.
    return TDockClientForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace torvane
