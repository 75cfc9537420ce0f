// The drawn icons of the round HUD buttons, the attack button and the
// shortcut buttons: a picture on a 40 x 40 design grid, scaled by
// min(width, height) / 40 x 0.62 and centred, in cream, gold, dark gold and
// leather browns. An unknown kind draws nothing. "bidik" (auto-hunt) is red
// while active.
#pragma once

#include <string>

#include "gui/control.h"

namespace ui {

class IkonAksi : public gui::Control {
public:
    static constexpr mesin::Color KRIM{0.96f, 0.93f, 0.85f, 1};
    static constexpr mesin::Color EMAS{0.98f, 0.82f, 0.42f, 1};
    static constexpr mesin::Color EMAS_TUA{0.72f, 0.52f, 0.2f, 1};
    static constexpr mesin::Color KULIT{0.66f, 0.42f, 0.2f, 1};
    static constexpr mesin::Color KULIT_TUA{0.42f, 0.25f, 0.11f, 1};
    static constexpr mesin::Color MERAH{1.0f, 0.45f, 0.4f, 1};
    static constexpr float SKALA = 0.62f;

    explicit IkonAksi(std::string jenis = {});
    void set_jenis(std::string jenis);
    const std::string& jenis() const { return _jenis; }
    void set_aktif(bool aktif);
    bool aktif() const { return _aktif; }

protected:
    void _draw(mesin::Canvas& c) override;

private:
    std::string _jenis;
    bool _aktif = false;
};

}  // namespace ui
