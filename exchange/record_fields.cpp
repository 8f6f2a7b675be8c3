/*
 * Decides which of a record's fields an export has to carry beyond the common ones, and recognises
 * those field names when an import reads them back. ExtraFields compares the record's kind with
 * what DefaultKind would guess, so that Kind is written only when an import would not restore it.
 * The other fields are written only when they are non-empty or non-zero. IsRecordFieldName checks
 * a name against a fixed list of the same names.
 */
#include "exchange/record_fields.h"

#include <cmath>

namespace torvane::exchange {
namespace {

const char* const kNames[] = {"Kind",  "Hint",     "Answer", "Company",   "Serial", "ProdKey",
                              "Price", "ShopName", "Flags",  "LimitDate", "Mail",   "Macro"};

long long Day(TDate date) {
    return static_cast<long long>(std::floor(date));
}

}  // namespace

int32_t DefaultKind(const TPassItem& item, bool login) {
    if (!login) return 5;                                       // その他
    if (!item.URL.empty()) return 3;                            // WEB登録
    return item.UserID.empty() && item.Passwd.empty() ? 5 : 1;  // ログイン
}

std::vector<std::pair<std::string, std::string>> ExtraFields(const TPassItem& item) {
    std::vector<std::pair<std::string, std::string>> fields;
    // A login record with a URL and Kind 3 gets no Kind field, because DefaultKind(item, true)
    // also returns 3.
    if (item.Kind != DefaultKind(item, true)) {
        const std::string& kindName = KindName(item.Kind);
        // When KindName has no name for the number, the number itself is written.
        fields.emplace_back("Kind", kindName.empty() ? std::to_string(item.Kind) : kindName);
    }
    const auto text = [&](const char* name, const std::string& value) {
        if (!value.empty()) fields.emplace_back(name, value);
    };
    text("Hint", item.Hint);
    text("Answer", item.Answer);
    text("Company", item.Company);
    text("Serial", item.Serial);
    text("ProdKey", item.ProdKey);
    if (item.Price != 0) fields.emplace_back("Price", std::to_string(item.Price));
    text("ShopName", item.ShopName);
    if (item.Flags != 0) fields.emplace_back("Flags", std::to_string(item.Flags));
    // Day drops the time of day, so a limit date on the registration day counts as unset unless
    // the flag says otherwise.
    if ((item.Flags & HasLimitDate) || Day(item.LimitDate) != Day(item.FirstDate)) {
        fields.emplace_back("LimitDate", FormatDate(item.LimitDate));
    }
    text("Mail", item.Mail);
    text("Macro", item.Macro);
    return fields;
}

bool IsRecordFieldName(const std::string& name) {
    for (const char* n : kNames) {
        if (name == n) return true;
    }
    return false;
}

}  // namespace torvane::exchange
