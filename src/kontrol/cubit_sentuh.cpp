/*
 * Keeps the pressed fingers in press order and turns the movement of the first two into zoom and
 * pan steps. Each step is measured against the stored distance and centre, which seret moves on
 * after every report. sentuh takes them afresh through _mulai when fingers change, so that a new
 * pair causes no jump.
 */
#include "kontrol/cubit_sentuh.h"

#include <algorithm>
#include <cmath>

namespace kontrol {

using namespace mesin;

void CubitSentuh::_mulai() {
    if (_jari.size() < 2) return;
    Vec2 a = _jari[0].second, b = _jari[1].second, d = b - a;
    _jarak = std::sqrt(d.x * d.x + d.y * d.y);
    _pusat = (a + b) * 0.5f;
}

void CubitSentuh::sentuh(const InputEvent& e) {
    auto it = std::find_if(_jari.begin(), _jari.end(), [&](const auto& j) { return j.first == e.index; });
    if (e.type == InputType::TouchDown) {
        if (_jari.empty()) pernah_cubit = false;
        if (it != _jari.end()) it->second = e.pos;  // a press we missed the release of
        else _jari.emplace_back(e.index, e.pos);
        if (_jari.size() >= 2) {
            pernah_cubit = true;
            _mulai();
        }
    } else if (e.type == InputType::TouchUp) {
        // Erasing can move a third finger into the pair, hence the new baseline.
        if (it != _jari.end()) _jari.erase(it);
        _mulai();
    }
}

std::optional<HasilCubit> CubitSentuh::seret(const InputEvent& e) {
    if (e.type != InputType::TouchMotion) return std::nullopt;
    auto it = std::find_if(_jari.begin(), _jari.end(), [&](const auto& j) { return j.first == e.index; });
    if (it == _jari.end()) return std::nullopt;
    it->second = e.pos;
    // A lone finger has still had its position updated, so a later pinch starts from where it is
    // now.
    if (_jari.size() < 2) return std::nullopt;
    Vec2 a = _jari[0].second, b = _jari[1].second, d = b - a;
    float jarak = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 pusat = (a + b) * 0.5f;
    HasilCubit h;
    // Going from 100 to 150 apart gives 1.5; a stored distance of 1 or less gives 1, avoiding a
    // division by zero.
    h.faktor = _jarak > 1 ? jarak / _jarak : 1;
    h.pusat = pusat;
    h.geser = pusat - _pusat;
    _jarak = jarak;
    _pusat = pusat;
    return h;
}

}  // namespace kontrol
