// The real interface root in front of the scene root, against loopback
// login and map servers, driven through the real event path (TestDriver:
// clicks, touches, keys, text). For the window tests (gfx_*.cpp) of the
// interface's panels.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "mesin/input.h"
#include "mesin/test_driver.h"
#include "sesi/adegan_uji.h"
#include "ui/antarmuka_ui.h"
#include "ui/hud.h"

// In an unnamed namespace like the scene fixture it builds on.
namespace {

using mesin::InputEvent;
using mesin::InputType;
using mesin::Vec2;

// The commands among `got` with this opcode.
std::vector<Bytes> dengan_op(const std::vector<Frame>& got, int op) {
    std::vector<Bytes> r;
    for (const Frame& f : got)
        if (f.op == op) r.push_back(f.data);
    return r;
}

constexpr int OP_JALAN = 50, OP_JALAN_KOTAK = 6, OP_KLIK = 67;

class AntarmukaLoopback : public AdeganDengan<ui::AntarmukaUi> {
protected:
    void SetUp() override {
        AdeganDengan::SetUp();
        ASSERT_TRUE(d.ok());
        u.pasang(d.app());
        u.masukan_dunia.connect([this](const InputEvent& e) {
            ke_dunia.push_back(e);
            a.masukan(e);
        });
        d.app().frame.connect([this](double dt) {
            a.world().ukuran_layar = d.app().logical_size();
            a.frame(dt);
        });
    }
    void TearDown() override {
        // The interface lets go of the app before the test driver takes it down.
        u.lepas();
        AdeganDengan::TearDown();
    }
    void langkah() override {
        d.step();
        login.pump();
        peta.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int tombol_mouse_ke_dunia() const {
        int n = 0;
        for (const InputEvent& e : ke_dunia) n += e.type == InputType::MouseButton;
        return n;
    }
    // The directions of the walk commands that reached the map server.
    std::vector<int> arah_jalan(const std::vector<Frame>& got) {
        std::vector<int> r;
        for (int op : {OP_JALAN, OP_JALAN_KOTAK})
            for (const Bytes& b : dengan_op(got, op))
                if (!b.empty()) r.push_back(b[0]);
        return r;
    }
    Vec2 tengah_gerak() { return u.hud().kontrol()->global_rect().center(); }

    mesin::TestDriver d;
    std::vector<InputEvent> ke_dunia;
};

}  // namespace
