#include "dunia/antarmuka.h"

#include <array>
#include <utility>

namespace dunia {

namespace {

constexpr std::pair<JenisPanel, const char*> NAMA_PANEL[] = {
    {JenisPanel::DEPAN, "depan"},
    {JenisPanel::LOGIN, "login"},
    {JenisPanel::DAFTAR, "daftar"},
    {JenisPanel::GANTI, "ganti"},
    {JenisPanel::CERITA, "cerita"},
    {JenisPanel::SIHIR, "sihir"},
    {JenisPanel::TAS, "tas"},
    {JenisPanel::TAMPILAN, "tampilan"},
    {JenisPanel::MENU, "menu"},
    {JenisPanel::SETTING, "setting"},
    {JenisPanel::TEMAN, "teman"},
    {JenisPanel::ABAIKAN, "abaikan"},
    {JenisPanel::PETA, "peta"},
    // Keys, the HUD and its button editor.
    {JenisPanel::ATUR_TOMBOL, "atur_tombol"},
    // Bag, NPC dialogs and shops, trade, crafting.
    {JenisPanel::RACIK, "racik"},
    // Character board, spells, hotbars, the character panel.
    {JenisPanel::KARAKTER, "karakter"},
    // Boards and mail, groups and player lists, emotes, pop-ups.
    {JenisPanel::PAPAN, "papan"},
    {JenisPanel::SURAT, "surat"},
    {JenisPanel::GRUP, "grup"},
    {JenisPanel::PEMAIN, "pemain"},
    {JenisPanel::EMOSI, "emosi"},
};

}  // namespace

const char* nama_panel(JenisPanel p) {
    for (const auto& [jenis, nama] : NAMA_PANEL)
        if (jenis == p) return nama;
    return "depan";
}

JenisPanel panel_dari_nama(std::string_view nama) {
    for (const auto& [jenis, n] : NAMA_PANEL)
        if (nama == n) return jenis;
    return JenisPanel::DEPAN;
}

}  // namespace dunia
