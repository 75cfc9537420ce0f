// The base of every panel of the interface root.
//
// A panel is a full-view control under the interface root that passes the
// pointer through wherever it draws nothing; it is built once, in its
// constructor, and then only opened and closed (never destroyed while the
// interface lives). What it shows and hides is its layer: itself, or the
// layer that `UiGaya::bingkai_panel` made (so phone fitting runs when it
// opens). The interface root keeps every panel under its kind, remembers the
// order in which the closable ones were opened (Escape and the system back
// request close the topmost), and calls `bersihkan_sesi` on each when a
// session ends, so no panel keeps the previous character's state.
#pragma once

#include <string>

#include "gui/control.h"
#include "mesin/signal.h"
#include "ui/ui_gaya.h"

namespace ui {

// How a panel takes part in closing and in what the HUD shows.
struct SifatPanel {
    // Closed by Escape, the back request and a tap on the map.
    bool bisa_ditutup = true;
    // Covers the world: the movement control hides while it is open.
    bool layar_penuh = false;
    // A closable panel closes all panels when its dimmed background is
    // released under the left button or a tap (not the emote panel).
    bool tutup_di_latar = true;
};

class Panel : public gui::Control {
public:
    explicit Panel(std::string nama_panel, SifatPanel sifat = {});

    // Opens the panel on top of the others (a panel already open comes to
    // the front again); closing hides it. Both tell the root through
    // `berubah` (true when opened).
    void buka();
    void tutup();
    bool terbuka() const;
    const SifatPanel& sifat() const { return _sifat; }
    // Empties what the panel shows of the session that ended.
    virtual void bersihkan_sesi() {}
    // Lays the panel out for a display mode (the root calls it on every
    // panel after each mode change; framed panels fit phones by themselves).
    virtual void tata_letak(ModeTampilan) {}
    mesin::Signal<bool> berubah;
    // The dimmed background (a plain colour layer directly inside the layer)
    // was released after a press on it.
    mesin::Signal<> latar_dilepas;

protected:
    // The control shown and hidden (this control by default); its plain
    // colour children are the dimmed background.
    void set_lapis(gui::Control* lapis);
    gui::Control* lapis() const { return _lapis; }
    // Hooks around opening and closing.
    virtual void _saat_buka() {}
    virtual void _saat_tutup() {}

private:
    SifatPanel _sifat;
    gui::Control* _lapis;
};

}  // namespace ui
