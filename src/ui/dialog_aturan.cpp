/*
 * Pure functions that turn a server dialog into what the panel shows, and a player's action into
 * the answer record to send. A record's form is first mapped to the display form, and that same
 * form later selects the answer's layout, for a choice as well as for a cancel. Nothing is kept
 * between calls, so the caller holds the form until the answer is made.
 */
#include "ui/dialog_aturan.h"

#include "protokol/net.h"

namespace ui {

using protokol::QvClient;

BentukTampil bentuk_tampil(const std::optional<protokol::BentukDialog>& b) {
    if (!b) return BentukTampil::PESAN;
    switch (*b) {
        case protokol::BentukDialog::PESAN: return BentukTampil::PESAN;
        case protokol::BentukDialog::URUT: return BentukTampil::URUT;
        case protokol::BentukDialog::MENU: return BentukTampil::MENU;
        case protokol::BentukDialog::MASUKAN: return BentukTampil::MASUKAN;
        case protokol::BentukDialog::BELI: return BentukTampil::BELI;
        case protokol::BentukDialog::JUAL: return BentukTampil::JUAL;
    }
    return BentukTampil::PESAN;
}

namespace {

// Bytes from 0x80 up never match, so trimming cannot cut into a multi-byte UTF-8 character.
bool spasi(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string rapikan_teks(std::string_view teks) {
    std::string r;
    r.reserve(teks.size());
    size_t i = 0;
    while (i < teks.size()) {
        const std::string_view sisa = teks.substr(i);
        // Must come before the general pair rule below, which would drop the tag without leaving a
        // line break. A mixed-case "<Br>" does fall through to that rule.
        if (sisa.starts_with("<br>") || sisa.starts_with("<BR>")) {
            r += "\r\n";
            i += 4;
            continue;
        }
        if (teks[i] == '<') {
            const size_t tutup = teks.find('>', i + 1);
            const size_t buka = teks.find('<', i + 1);
            // In "a<b<c>d" the first "<" meets another "<" before any ">", so it is kept; "<c>" is
            // then dropped, giving "a<bd".
            if (tutup != std::string_view::npos && (buka == std::string_view::npos || tutup < buka)) {
                i = tutup + 1;
                continue;
            }
        }
        r += teks[i++];
    }
    // Trimming runs on the converted text, so line breaks made from leading or trailing "<br>" go
    // too.
    size_t awal = 0, akhir = r.size();
    while (awal < akhir && spasi(r[awal])) ++awal;
    while (akhir > awal && spasi(r[akhir - 1])) --akhir;
    return r.substr(awal, akhir - awal);
}

bool menu_tabel(const std::vector<std::string>& menu) {
    for (const std::string& m : menu)
        if (m.starts_with("  ") || m.starts_with("+=") || m.starts_with("+-") || m.starts_with("|")) return true;
    return false;
}

JawabanDialog jawaban_pilihan(BentukTampil b, int n) {
    JawabanDialog j;
    switch (b) {
        case BentukTampil::MENU:
            j.bentuk = BentukJawab::MENU;
            j.nilai = n;
            break;
        case BentukTampil::URUT:
            j.bentuk = BentukJawab::URUT;
            // The chosen option travels in `menu` here, while `nilai` carries the continue code:
            // option 2 gives DIALOG_LANJUT with menu 2. MENU puts the 2 in `nilai` itself.
            j.nilai = QvClient::DIALOG_LANJUT;
            j.menu = n;
            break;
        default:
            j.bentuk = BentukJawab::PESAN;
            j.nilai = n;
            break;
    }
    return j;
}

std::optional<JawabanDialog> jawaban_batal(BentukTampil b) {
    JawabanDialog j;
    switch (b) {
        case BentukTampil::PILIHAN:
        // An empty result tells the caller that there is nothing to send.
        case BentukTampil::TEKS: return std::nullopt;
        case BentukTampil::MENU:
        case BentukTampil::MASUKAN:
        case BentukTampil::BELI:
        case BentukTampil::JUAL: j.bentuk = BentukJawab::BATAL; return j;
        case BentukTampil::URUT:
            j.bentuk = BentukJawab::URUT;
            j.nilai = QvClient::DIALOG_KELUAR;
            return j;
        case BentukTampil::PESAN:
            j.bentuk = BentukJawab::PESAN;
            j.nilai = QvClient::DIALOG_KELUAR;
            return j;
    }
    return std::nullopt;
}

}  // namespace ui
