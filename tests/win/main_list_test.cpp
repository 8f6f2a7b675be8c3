// The main window's item list and company page with real data files: the rows a folder or a
// company gives, what they show, what a selection hands on, sorting, and the page switch.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/fixed_clock.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/screenshot.h"

namespace torvane {
namespace {

using wintest::Day;
using wintest::Record;
using Strings = std::vector<std::string>;

// Builds a record with a limit date. HasLimitDate is set only when hasLimit is true, so a false
// call stores a date that, as the warn-mode test shows, is then ignored.
TPassItem Expiring(const std::string& path, const std::string& title, TDate limit, bool hasLimit = true) {
    TPassItem item = Record(path, title);
    item.LimitDate = limit;
    if (hasLimit) item.Flags |= HasLimitDate;
    return item;
}

// Fixture with helpers that read the item list and the company list and fake the notifications a
// user's clicks would send.
class MainListTest : public wintest::MainWindowTest {
protected:
    HWND Items() const { return C().ListView1; }
    HWND Companies() const { return C().CompanyList; }

    // Reads only the row's image index. Rows with no image report I_IMAGENONE.
    int Image(int row) const {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        SendMessageW(Items(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }

    // A click on a header as the list reports it.
    void ClickHeader(HWND list, int column) {
        // Builds the LVN_COLUMNCLICK notification a header click produces. iItem is -1 as for any
        // header click, and it is sent straight to the main window, which handles the list's
        // notifications.
        NMLISTVIEW click{};
        click.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(LVN_COLUMNCLICK)};
        click.iItem = -1;
        click.iSubItem = column;
        SendMessageW(Main(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    }

    // Selects a row (or none, -1) as a click does; the list reports the change.
    static void SelectRow(HWND list, int row) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        if (row < 0) {
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
            return;
        }
        state.state = state.stateMask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }

    // Searches column 0 for the name. A missing name records a failure but returns -1 so the test
    // goes on.
    int CompanyRow(const std::string& name) {
        for (int row = 0; row < RowCount(Companies()); ++row) {
            if (Cell(Companies(), row, 0) == name) return row;
        }
        ADD_FAILURE() << "no company row " << name;
        return -1;
    }
};

// With ALERMDATE=7 and the clock at noon, a limit 6 days ahead counts as due and 7 days ahead does
// not. The record dated yesterday counts as expired. The one 30 days past has no HasLimitDate
// flag, so it is left out.
TEST_F(MainListTest, TopNodeInWarnModeAddsDueAndExpiredRecordsFromEveryFolder) {
    const TDate today = Day(2024, 5, 10);
    FixedClock clock(today + 0.5);
    const std::vector<TPassItem> records = {
        Record("", "top"),
        Expiring("Soft", "due in 6", today + 6),
        Expiring("Soft", "due in 7", today + 7),
        Expiring("Soft\\Tools", "expired", today - 1),
        Expiring("Web", "no limit", today - 30, false),
    };
    WriteData(records, "ALERMDATE=7\r\nNOTIFYTOP=1\r\n");
    Start();
    EXPECT_EQ((Strings{"top", "due in 6", "expired"}), Titles());
    // The first row is selected and handed on.
    EXPECT_EQ(0, SelectedRow(Items()));
    EXPECT_EQ(Find("top"), form_->Panel().Item());
    EXPECT_EQ(Find("top"), form_->Commands().MacroMenuItem());
    // Below the top node no warn mode: a folder's own records only.
    Select(Node("Soft"));
    EXPECT_EQ((Strings{"due in 6", "due in 7"}), Titles());

    // Both are dropped so the next Start rebuilds them from the rewritten settings.
    form_.reset();
    params_.reset();
    WriteData(records, "ALERMDATE=7\r\nNOTIFYTOP=0\r\n");
    Start();
    // With NOTIFYTOP=0 the top node lists only its own record.
    EXPECT_EQ(Strings{"top"}, Titles());
}

// With ALERMDATE=1 at today + 0.9, a limit of today shows image 3 and tomorrow shows none. Records
// without the flag never get an image.
TEST_F(MainListTest, ExpiryImagesChangeOnTheirBoundaryDays) {
    const TDate today = Day(2024, 5, 10);
    FixedClock clock(today + 0.9);
    WriteData({Expiring("Soft", "a today", today), Expiring("Soft", "b tomorrow", today + 1),
               Expiring("Soft", "c no flag", today - 5, false)},
              "ALERMDATE=1\r\nLASTNODE=Soft\r\n");
    Start();
    ASSERT_EQ((Strings{"a today", "b tomorrow", "c no flag"}), Titles());
    EXPECT_EQ(3, Image(0));            // due on its limit date
    EXPECT_EQ(I_IMAGENONE, Image(1));  // one warning day: tomorrow is not yet due
    EXPECT_EQ(I_IMAGENONE, Image(2));

    // Images are computed when the rows are filled.
    clock.Set(today + 1.1);
    // At today + 1.1 the old rows keep image 3 until a refill. After the refill, "a today" is past
    // its limit (image 4) and "b tomorrow" is now due (image 3).
    EXPECT_EQ(3, Image(0));
    form_->Records().TreeView1Change();
    EXPECT_EQ(4, Image(0));
    EXPECT_EQ(3, Image(1));
    EXPECT_EQ(I_IMAGENONE, Image(2));
}

// ITEMLIST=UpDL adds columns after the title: user, masked password, first date and limit date.
TEST_F(MainListTest, ItemListLettersPickTheColumnsAndLowerCaseLettersAreMasked) {
    TPassItem withLimit = Expiring("", "limited", Day(2025, 3, 31));
    withLimit.Passwd = "secret";
    withLimit.FirstDate = Day(2024, 1, 2);
    TPassItem without = Record("", "open");
    without.FirstDate = Day(2023, 12, 24);
    WriteData({withLimit, without}, "ITEMLIST=UpDL\r\nNOTIFYTOP=0\r\n");
    Start();
    ASSERT_EQ((Strings{"limited", "open"}), Titles());
    // The six-character password shows as ten asterisks, so the mask does not reveal the
    // password's length.
    EXPECT_EQ((Strings{"limited", "user-limited", "**********", "2024/01/02", "2025/03/31"}),
              (Strings{Cell(Items(), 0, 0), Cell(Items(), 0, 1), Cell(Items(), 0, 2), Cell(Items(), 0, 3),
                       Cell(Items(), 0, 4)}));
    EXPECT_EQ("2023/12/24", Cell(Items(), 1, 3));
    // A record without a limit shows a full-width dash in the limit column.
    EXPECT_EQ("－", Cell(Items(), 1, 4));
}

// First dates run b < c < A, so a sort by date gives an order different from a sort by title.
TEST_F(MainListTest, HeaderClicksSortDescendingFirstThenAscendingWithOneSharedFlag) {
    TPassItem b = Record("", "b");
    TPassItem a = Record("", "A");
    TPassItem c = Record("", "c");
    a.FirstDate = Day(2024, 1, 3);
    b.FirstDate = Day(2024, 1, 1) + 0.9;
    c.FirstDate = Day(2024, 1, 2);
    WriteData({b, a, c}, "NOTIFYTOP=0\r\n");
    Start();
    SelectRow(Items(), 1);
    TPassItem* selected = form_->Panel().Item();
    ASSERT_NE(nullptr, selected);

    // The first click sorts descending, and title order ignores case: c, b, A.
    ClickHeader(Items(), 0);
    EXPECT_TRUE(form_->Records().ItemDescending);
    EXPECT_EQ((Strings{"c", "b", "A"}), Titles());
    // The selection stays on its record.
    EXPECT_EQ(selected, form_->Records().Items().Selected());
    ClickHeader(Items(), 0);
    EXPECT_FALSE(form_->Records().ItemDescending);
    EXPECT_EQ((Strings{"A", "b", "c"}), Titles());
    // Another header flips the same flag: descending by registration day.
    ClickHeader(Items(), 3);
    EXPECT_EQ((Strings{"A", "c", "b"}), Titles());
    // The next refill shows the record list's order again.
    form_->Records().TreeView1Change();
    EXPECT_EQ((Strings{"A", "b", "c"}), Titles());
}

// Each change of selection must hand the new record, or none, to both the panel and the macro
// menu.
TEST_F(MainListTest, SelectingARowHandsItsRecordOnAndARefillThatEmptiesTheListHandsOnNone) {
    WriteData({Record("Soft", "s1"), Record("Soft", "s2"), Record("Soft\\Tools", "t1")}, "LASTNODE=Soft\r\n");
    Start();
    SelectRow(Items(), 1);
    EXPECT_EQ(Find("s2"), form_->Panel().Item());
    EXPECT_EQ(Find("s2"), form_->Commands().MacroMenuItem());
    SelectRow(Items(), -1);
    EXPECT_EQ(nullptr, form_->Panel().Item());
    SelectRow(Items(), 0);
    EXPECT_EQ(Find("s1"), form_->Panel().Item());

    // A folder without records of its own.
    form_->Folders().MakeFolderClick();
    // TVM_ENDEDITLABELNOW with TRUE cancels the label edit the new folder starts in, and the new
    // folder then stays selected with no records.
    SendMessageW(C().TreeView1, TVM_ENDEDITLABELNOW, TRUE, 0);
    EXPECT_EQ(0, RowCount(Items()));
    EXPECT_EQ(nullptr, form_->Panel().Item());
    EXPECT_EQ(nullptr, form_->Commands().MacroMenuItem());

    // A reload of a file that lost its records.
    Select(Node("Soft\\Tools"));
    EXPECT_EQ(Find("t1"), form_->Panel().Item());
    // The data file is emptied before the reload, so the reload finds no records.
    wintest::WriteBytes(dataFile_, "");
    form_->Files().N_ReloadClick();
    EXPECT_EQ(0, List().Count());
    EXPECT_EQ(nullptr, form_->Panel().Item());
    EXPECT_EQ(nullptr, form_->Commands().MacroMenuItem());
}

// Only a record that is the current selection is redrawn and marks the list modified. Beta is not
// selected, so Modified stays false.
TEST_F(MainListTest, RefreshSelectedItemRefillsOnlyTheRowOfTheSelectedRecord) {
    WriteData({Record("", "alpha"), Record("", "beta")}, "NOTIFYTOP=0\r\n");
    Start();
    TPassItem* alpha = Find("alpha");
    TPassItem* beta = Find("beta");
    ASSERT_EQ(alpha, form_->Records().Items().Selected());
    beta->Title = "beta changed";
    form_->Records().RefreshSelectedItem(beta);
    EXPECT_FALSE(List().Modified);

    // After retitling alpha to "zeta", the record list re-sorts and alpha moves to index 1, while
    // its row in the view stays at 0.
    alpha->Title = "zeta";
    alpha->UserID = "new id";
    form_->Records().RefreshSelectedItem(alpha);
    EXPECT_TRUE(List().Modified);
    // The row shows the change and keeps its place; the record list is sorted underneath.
    EXPECT_EQ("zeta", Cell(Items(), 0, 0));
    EXPECT_EQ("new id", Cell(Items(), 0, 1));
    EXPECT_EQ(alpha, &List().Item(1));
}

// "Acme" and "ACME" fall in one row with a count of 2. n1 has no company and gets its own row,
// which makes three rows in all.
TEST_F(MainListTest, CompanyPageGroupsNamesWithoutRegardToCase) {
    WriteData(
        {Record("Soft", "s1", "Acme"), Record("Web", "w1", "ACME"), Record("", "n1"), Record("Soft", "s2", "Beta")});
    Start();
    ShowPage(1);
    // Leaving the category page clears the tree's selection and what it enabled.
    EXPECT_EQ(nullptr, Tree().Selected());
    EXPECT_EQ(0, RowCount(Items()));
    EXPECT_FALSE(Enabled(kCmdNewFolder));
    EXPECT_FALSE(Enabled(kCmdDelFolder));
    EXPECT_FALSE(Enabled(kCmdAddNew));
    ASSERT_EQ(3, RowCount(Companies()));
    // The first spelling in the record list's order names the row.
    const int acme = CompanyRow("Acme");
    EXPECT_EQ("2", Cell(Companies(), acme, 1));
    EXPECT_EQ("1", Cell(Companies(), CompanyRow("(未登録)"), 1));
    EXPECT_EQ("1", Cell(Companies(), CompanyRow("Beta"), 1));

    SelectRow(Companies(), acme);
    EXPECT_EQ((Strings{"s1", "w1"}), Titles());
    EXPECT_TRUE(Enabled(kCmdAddNew));
    EXPECT_EQ(Find("s1"), form_->Panel().Item());
    SelectRow(Companies(), CompanyRow("(未登録)"));
    EXPECT_EQ(Strings{"n1"}, Titles());
    SelectRow(Companies(), -1);
    EXPECT_EQ(0, RowCount(Items()));
    EXPECT_FALSE(Enabled(kCmdAddNew));
    EXPECT_EQ(nullptr, form_->Panel().Item());

    // Rows cannot be dragged from here.
    SelectRow(Companies(), acme);
    // A faked LVN_BEGINDRAG from the item list must start no drag while the company page shows.
    NMLISTVIEW begin{};
    begin.hdr = {Items(), kIdListView, static_cast<UINT>(LVN_BEGINDRAG)};
    begin.iItem = 0;
    SendMessageW(Main(), WM_NOTIFY, kIdListView, reinterpret_cast<LPARAM>(&begin));
    EXPECT_EQ(DragSource::None, form_->Folders().Dragging());
}

// The company list follows the file that is loaded whichever page was showing at the load.
TEST_F(MainListTest, CompanyPageShowsTheCompaniesOfTheFileLoadedLast) {
    WriteData({Record("", "a", "Old")});
    Start();
    for (const int page : {0, 1}) {
        ShowPage(page);
        const std::string name = "New" + std::to_string(page);
        wintest::WriteBytes(dataFile_, FormatLine(Record("", "a", name)) + "\r\n");
        form_->Files().N_ReloadClick();
        if (page == 0) ShowPage(1);
        EXPECT_EQ(Strings{name}, Column(Companies(), 0)) << page;
    }
}

// Any header sorts companies by name with one shared flag. Clicking the count column sorts names
// descending, and the counts follow their rows. The next click flips back to ascending.
TEST_F(MainListTest, CompanyHeaderClicksSortByNameDescendingFirst) {
    WriteData({Record("", "a", "Beta"), Record("", "b", "Alpha"), Record("", "c", "Gamma"), Record("", "d", "Gamma")});
    Start();
    ShowPage(1);
    EXPECT_EQ((Strings{"Alpha", "Beta", "Gamma"}), Column(Companies(), 0));
    ClickHeader(Companies(), 1);
    EXPECT_TRUE(form_->Records().CompanyDescending);
    EXPECT_EQ((Strings{"Gamma", "Beta", "Alpha"}), Column(Companies(), 0));
    EXPECT_EQ((Strings{"2", "1", "1"}), Column(Companies(), 1));
    ClickHeader(Companies(), 0);
    EXPECT_EQ((Strings{"Alpha", "Beta", "Gamma"}), Column(Companies(), 0));
}

// Leaving the company page clears both selections and the commands they enabled. Exiting while the
// company page shows saves an empty LastNode.
TEST_F(MainListTest, BackOnTheCategoryPageNothingIsSelectedAndTheCompanyPageRecordsNoLastNode) {
    WriteData({Record("Soft", "s1", "Acme")}, "LASTNODE=Soft\r\n");
    Start();
    ShowPage(1);
    SelectRow(Companies(), 0);
    ShowPage(0);
    EXPECT_EQ(nullptr, Tree().Selected());
    EXPECT_EQ(-1, SelectedRow(Companies()));
    EXPECT_EQ(0, RowCount(Items()));
    EXPECT_FALSE(Enabled(kCmdAddNew));
    Select(Node("Soft"));
    EXPECT_EQ(Strings{"s1"}, Titles());

    ShowPage(1);
    form_->ExitBtnClick();
    EXPECT_EQ("", params_->LastNode);
}

// Sample-like data, the tree expanded with a folder selected, and then the company page.
class ScreenshotMainWindowTest : public MainListTest {
protected:
    // The clock is held in clock_ so the fixed day lasts until the screenshot is taken. The sample
    // has a limit 2 days ahead and one 3 days past, so warning images appear.
    void StartWithSample() {
        const TDate today = Day(2026, 11, 28);
        clock_ = std::make_unique<FixedClock>(today + 0.5);
        auto record = [](const char* path, const char* title, int kind, const char* user, const char* company,
                         TDate first, TDate limit, bool hasLimit) {
            TPassItem item = Record(path, title, company);
            item.Kind = kind;
            item.UserID = user;
            item.FirstDate = item.LastDate = first;
            item.LimitDate = limit;
            if (hasLimit) item.Flags |= HasLimitDate;
            return item;
        };
        WriteData(
            {
                record("ソフトウェア", "オフィス統合パック", 0, "yamada.taro", "ミライソフト", Day(2024, 4, 1),
                       Day(2027, 3, 31), true),
                record("ソフトウェア", "ウイルス対策 2026", 0, "taro@example.ne.jp", "セキュア電子", Day(2025, 12, 13),
                       today + 2, true),
                record("ソフトウェア", "VectorDraw", 0, "yamada", "Acme Software", Day(2023, 6, 1), today - 3, true),
                record("ソフトウェア\\画像編集", "PhotoCraft Pro 2024", 0, "yamada.taro", "ピクセル工房",
                       Day(2024, 4, 1), Day(2027, 3, 31), true),
                record("ソフトウェア\\ユーティリティ", "ファイル圧縮ツール", 0, "山田太郎", "ACME SOFTWARE",
                       Day(2025, 1, 15), 0, false),
                record("Web\\ショッピング", "オンライン書店", 3, "yamada.taro@example.ne.jp", "ブックス株式会社",
                       Day(2022, 8, 20), 0, false),
                record("Web", "動画配信サービス", 1, "yamada.family", "ストリームジャパン", Day(2025, 11, 30), 0,
                       false),
                record("メール", "プロバイダメール", 2, "taro@example.ne.jp", "", Day(2015, 4, 1), 0, false),
                record("ハードウェア", "ノートPC", 4, "", "ミライ電機", Day(2024, 7, 1), Day(2027, 6, 30), true),
                record("", "パスワードのメモ", 5, "", "", today, 0, false),
            },
            "LASTNODE=ソフトウェア\r\nPROPVIEW=0\r\n");
        Start();
        // Two folders are expanded so the screenshot shows nested nodes.
        SendMessageW(C().TreeView1, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node("ソフトウェア")));
        SendMessageW(C().TreeView1, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node("Web")));
        wintest::PumpMessages(100);
    }

    std::unique_ptr<FixedClock> clock_;
};

TEST_F(ScreenshotMainWindowTest, FolderSelected) {
    StartWithSample();
    // ソフトウェア holds three records of its own; the records in its subfolders are not listed.
    EXPECT_EQ("ソフトウェア", SelectedPath());
    EXPECT_EQ(3, RowCount(Items()));
    // Focus is put on the tree so the shot shows it as the focused control.
    SetFocus(C().TreeView1);
    wintest::SaveScreenshot(Main(), "main_form_folder");
}

TEST_F(ScreenshotMainWindowTest, CompanyPage) {
    StartWithSample();
    ShowPage(1);
    // "Acme Software" and "ACME SOFTWARE" group case-insensitively, which gives the two rows
    // checked next.
    SelectRow(Companies(), CompanyRow("Acme Software"));
    EXPECT_EQ(2, RowCount(Items()));
    wintest::SaveScreenshot(Main(), "main_form_company");
}

}  // namespace
}  // namespace torvane
