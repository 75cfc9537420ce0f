// Shared by the files of the control tree and its Ui; not for other layers.
#pragma once

#include <memory>
#include <vector>

namespace gui {

class Control;

namespace detail {

// Controls queued for deletion while in no tree; freed by the next Ui::process().
std::vector<std::unique_ptr<Control>>& orphans();

// Clears the entries equal to p (lists walked by index while they may change).
template <class V, class T>
void null_out(V& v, T* p) {
    for (auto& x : v)
        if (x == p) x = nullptr;
}

}  // namespace detail
}  // namespace gui
