// The character board's and the character panel's rules that need no
// window: the class table, the board's short labels, the helm switch and
// the panel's names and column count.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/panel_karakter.h"
#include "ui/papan_karakter.h"

namespace {

using ui::PanelKarakter;
using ui::PapanKarakter;
using Info = PapanKarakter::InfoKelas;

// The third number of Info is the mark: "Fighter (IV)" gives 4 and "fighter" gives 0. Rank names
// such as Barbarian have no numeral, yet the table gives them a mark of their own, 10 there. A
// numeral is not accepted on trust: "god (x)" is known while "god (v)" and "Fighter (xi)" are not.
TEST(KelasPapan, TheClassTableFindsTrimmedNamesInAnyCaseAndNumberedMarks) {
    struct Kasus {
        const char* nama;
        std::optional<Info> info;
    } kasus[] = {
        {"  Fighter (IV) ", Info{1, 5, 4}},
        {"fighter", Info{1, 5, 0}},
        {"Exile (x)", Info{0, 5, 10}},
        {"Wizard (i)", Info{3, 5, 1}},
        {"Priest (ix)", Info{4, 5, 9}},
        {"Scoundrel", Info{2, 5, 0}},
        {"Barbarian", Info{1, 1, 10}},
        {"am ja", Info{1, 3, 6}},
        {"Dragoon", Info{1, 4, 6}},
        {"First Lord", Info{3, 1, 9}},
        {"Pill God", Info{4, 3, 10}},
        {"Oracle", Info{4, 1, 6}},
        {"God", Info{5, 4, 0}},
        {"The God", Info{5, 4, 6}},
        {"god (x)", Info{5, 4, 10}},
        {"god (v)", std::nullopt},
        {"Fighter (xi)", std::nullopt},
        {"Peasant", std::nullopt},
        {"", std::nullopt},
    };
    for (const Kasus& k : kasus) {
        EXPECT_EQ(PapanKarakter::info_kelas(k.nama), k.info) << k.nama;
        // ikon_dari_kelas cannot report "not found" and falls back to 0, so a caller that must
        // recognise an unknown class has to use info_kelas and its empty optional.
        EXPECT_EQ(PapanKarakter::ikon_dari_kelas(k.nama), k.info ? k.info->ikon : 0) << k.nama;
    }
}

// Time is cut down to the unit below: 125 seconds is "2m" and 3599 is still "59m".
TEST(LabelPapan, TimeLeftIsInWholeUnitsAndQuantitiesPickTheUnitAfterRounding) {
    struct Kasus {
        int64_t nilai;
        const char* teks;
    };
    for (const Kasus& k : {Kasus{-5, "0s"}, Kasus{0, "0s"}, Kasus{42, "42s"}, Kasus{59, "59s"}, Kasus{60, "1m"},
                           Kasus{125, "2m"}, Kasus{3599, "59m"}, Kasus{3600, "1h"}, Kasus{3720, "1h"},
                           Kasus{7200, "2h"}})
        EXPECT_EQ(PapanKarakter::sisa(k.nilai), k.teks) << k.nilai;
    // The unit is chosen from the rounded figure. 999949 rounds to 999.9k and stays there, but
    // 999950 would read 1000.0k and so becomes 1.0M. M is the largest unit, so 999999999 comes out
    // as 1000.0M.
    for (const Kasus& k : {Kasus{0, "0"}, Kasus{999, "999"}, Kasus{1000, "1.0k"}, Kasus{1049, "1.0k"},
                           Kasus{1050, "1.1k"}, Kasus{15300, "15.3k"}, Kasus{999949, "999.9k"},
                           Kasus{999950, "1.0M"}, Kasus{1000000, "1.0M"}, Kasus{2560000, "2.6M"},
                           Kasus{999999999, "1000.0M"}})
        EXPECT_EQ(PapanKarakter::singkat(k.nilai), k.teks) << k.nilai;
}

// The helm switch from the player's side: each step is a stats word from the
// server or a toggle of the box; what is sent and what the box shows.
TEST(SaklarHelm, TogglesSendOnlyRealChangesAndASecondToggleUndoesAPendingOne) {
    // The flag and the box run opposite ways: the bit set means the helm is shown, while a ticked
    // box means it is hidden. A word of 0 therefore ticks the box.
    constexpr int64_t F = ui::SaklarHelm::FLAG_HELM;
    struct Langkah {
        std::optional<int64_t> setting;  // a stats word, or
        std::optional<bool> centang;     // the player's toggle
        bool kirim;                      // toggle 14 is sent
        bool tercentang;                 // the box shows ticked (hide) afterwards
    };
    // In the last case F is followed by a tick, which is sent and stays pending. The same F
    // arriving again is no answer, so the box stays ticked, and another tick sends nothing because
    // hiding is already under way.
    struct Kasus {
        const char* nama;
        std::vector<Langkah> langkah;
    } kasus[] = {
        {"shown, hide it", {{F, {}, false, false}, {{}, true, true, true}}},
        {"hidden, tick again sends nothing", {{0, {}, false, true}, {{}, true, false, true}}},
        {"hidden, untick shows it", {{0, {}, false, true}, {{}, false, true, false}}},
        {"no setting counts as shown", {{{}, true, true, true}}},
        {"second toggle before the answer undoes the first",
         {{F, {}, false, false}, {{}, true, true, true}, {{}, false, true, false}}},
        {"answer settles the pending state",
         {{F, {}, false, false}, {{}, true, true, true}, {0, {}, false, true}, {{}, false, true, false}}},
        {"an unchanged word keeps the pending state",
         {{F, {}, false, false}, {{}, true, true, true}, {F, {}, false, true}, {{}, true, false, true}}},
    };
    for (const Kasus& k : kasus) {
        ui::SaklarHelm s;
        bool tercentang = false;
        for (size_t i = 0; i < k.langkah.size(); ++i) {
            const Langkah& l = k.langkah[i];
            bool kirim = false;
            if (l.centang) {
                // The toggle sets the box by itself; ubah only decides whether a message goes out.
                // In the other branch set_setting gives the box's state, since a pending toggle
                // can outweigh the word.
                kirim = s.ubah(*l.centang);
                tercentang = *l.centang;
            } else if (l.setting) {
                tercentang = s.set_setting(l.setting);
            }
            EXPECT_EQ(kirim, l.kirim) << k.nama << ", step " << i;
            EXPECT_EQ(tercentang, l.tercentang) << k.nama << ", step " << i;
        }
    }
}

// Both ends are checked, so -1 and the index just past the totems, 4, read NONE instead of
// reaching outside the table.
TEST(PanelKarakterNama, NationsAndTotemsOutsideTheTablesAreNone) {
    EXPECT_EQ(PanelKarakter::nama_negara(0), "Exile");
    EXPECT_EQ(PanelKarakter::nama_negara(4), "San Lisban");
    EXPECT_EQ(PanelKarakter::nama_negara(7), "NONE");
    EXPECT_EQ(PanelKarakter::nama_negara(-1), "NONE");
    EXPECT_EQ(PanelKarakter::nama_totem(3), "Dragon");
    EXPECT_EQ(PanelKarakter::nama_totem(4), "NONE");
}

// The first column takes 62 and each further one 68, a box with its gap. With the 10 added on top,
// 139 still gives one column and 140 gives two; 62 + 5 * 68 + 10 = 412 gives six. A width too
// small for a single box still counts as one column, never zero.
TEST(PanelKarakterNama, TheGridGainsAColumnForEachBoxAndGapOfWidth) {
    EXPECT_EQ(PanelKarakter::kolom_untuk(10, 8), 1);
    EXPECT_EQ(PanelKarakter::kolom_untuk(62 + 8 + 2, 8), 1);
    EXPECT_EQ(PanelKarakter::kolom_untuk(62 + 68 + 8 + 2 - 1, 8), 1);
    EXPECT_EQ(PanelKarakter::kolom_untuk(62 + 68 + 8 + 2, 8), 2);
    EXPECT_EQ(PanelKarakter::kolom_untuk(62 + 5 * 68 + 8 + 2, 8), 6);
}

}  // namespace
