#pragma once

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/FileFilter.h"

#include <string>
#include <vector>

// A drop-down list of the pairs of a file filter ("Text files (*.txt)|*.txt|All files|*"): it
// shows the descriptions, and Mask is the pattern list of the chosen one.
namespace vcl {

class TFilterComboBox : public TCustomComboBox {
    VCL_DECLARE_CLASS(TFilterComboBox, TCustomComboBox)

    explicit TFilterComboBox(TComponent* owner);
    static void Publish(TPublisher<TFilterComboBox>& p);

    const std::string& Filter() const noexcept { return filter_; }
    // Lists the filter's descriptions and chooses the first.
    void SetFilter(const std::string& filter);
    // The chosen pair's patterns as given ("*.c;*.h"); "*.*" when nothing is chosen.
    std::string Mask() const;

private:
    std::string filter_;
    std::vector<TFileFilterEntry> entries_;
};

} // namespace vcl
