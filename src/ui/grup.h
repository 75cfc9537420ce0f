// The group panel: the members with their health and mana, inviting by
// name, and the switch that accepts or refuses invitations. The member list
// comes whole from the server and is refreshed member by member; asking
// again follows an invitation or a press of the switch after a short delay
// (the server needs a moment to apply it). That delay ends with the session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace gui {
class Button;
class LineEdit;
class VBox;
}  // namespace gui

namespace ui {

class PanelGrup : public Panel {
public:
    static constexpr double JEDA_MINTA = 0.5;  // seconds before the list is asked again
    static constexpr int64_t BIT_TERIMA = 2;   // of the stats' `setting`
    static constexpr mesin::Color MERAH_HP{0.75f, 0.15f, 0.15f, 1};
    static constexpr mesin::Color BIRU_MP{0.2f, 0.35f, 0.85f, 1};

    PanelGrup();

    void set_grup(const std::vector<protokol::AnggotaGrup>& anggota);
    // The first member with that id gets the numbers, and the name when
    // `teks` is not empty; nothing when no member has it.
    void update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp);
    // Toggles the panel; opening asks for the list.
    void alih();
    void undang(const std::string& nama);
    void tekan_terima();
    // From each stats update that carries `setting`.
    void set_terima(bool terima);
    void set_nama_undangan(const std::string& nama);
    // Runs the delayed request down (each frame; tests step it by hand).
    void maju(double detik);
    void bersihkan_sesi() override;

    // The name shown for a member: up to the first " [", "* " before a leader's.
    static std::string nama_tampil(const protokol::AnggotaGrup& a);
    static int persen(int64_t nilai, int64_t maks);

    std::function<void()> grup_minta;
    std::function<void(const std::string&)> grup_undang;
    std::function<void()> grup_terima_diubah;

    const std::vector<protokol::AnggotaGrup>& anggota() const { return _anggota; }
    bool terima() const { return _terima; }
    bool minta_tertunda() const { return _minta_dalam > 0; }
    gui::VBox* baris() const { return _baris; }
    gui::LineEdit* isian() const { return _isian; }
    gui::Button* tombol_undang() const { return _undang; }
    gui::Button* tombol_terima() const { return _tombol_terima; }
    gui::Button* tombol_tutup() const { return _tutup; }

protected:
    void _process(double dt) override { maju(dt); }

private:
    void _segarkan();
    void _tunda_minta() { _minta_dalam = JEDA_MINTA; }

    std::vector<protokol::AnggotaGrup> _anggota;
    bool _terima = true;
    double _minta_dalam = 0;
    gui::VBox* _baris = nullptr;
    gui::LineEdit* _isian = nullptr;
    gui::Button* _undang = nullptr;
    gui::Button* _tombol_terima = nullptr;
    gui::Button* _tutup = nullptr;
};

}  // namespace ui
