// What storing a form's toolbar layout costs: a manager with two toolbars saved to the settings
// store (one atomic file write for the whole layout) and read back from it. A private store in a
// temporary directory; a headless display.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "platform/classes/Create.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kKey = "Software\\Tavrinox\\Bench\\Layout";

// A shown form whose manager has a docked toolbar of `buttons` buttons and a floating one of
// half as many, with its store in a directory of its own.
class LayoutForm {
public:
    explicit LayoutForm(int buttons)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-bars-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        file_ = std::make_unique<rtl::ScopedRegistryFile>(dir_ + "/registry");
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        bars::dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        manager_ = vcl::Create<bars::TdxBarManager>(form_);
        AddBar("Tools", bars::dsTop, buttons);
        AddBar("Palette", bars::dsNone, buttons / 2);
    }
    ~LayoutForm()
    {
        vcl::DoneApplication();
        bars::dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        file_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LayoutForm(const LayoutForm&) = delete;
    LayoutForm& operator=(const LayoutForm&) = delete;

    bars::TdxBarManager* Manager() const { return manager_; }

private:
    void AddBar(const std::string& caption, bars::TdxBarDockingStyle style, int buttons)
    {
        bars::TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        for (int i = 0; i < buttons; ++i) {
            auto* button = vcl::Create<bars::TdxBarButton>(form_);
            button->SetName(caption + std::to_string(i));
            button->SetCaption(caption + " " + std::to_string(i));
            bar->ItemLinks()->Add()->SetItem(button);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
    }

    std::string dir_;
    std::unique_ptr<rtl::ScopedRegistryFile> file_;
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    bars::TdxBarManager* manager_ = nullptr;
};

void BM_SaveLayoutToRegistry(benchmark::State& state)
{
    LayoutForm form(static_cast<int>(state.range(0)));
    for (auto _ : state)
        form.Manager()->SaveToRegistry(kKey);
}
BENCHMARK(BM_SaveLayoutToRegistry)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_LoadLayoutFromRegistry(benchmark::State& state)
{
    LayoutForm form(static_cast<int>(state.range(0)));
    form.Manager()->SaveToRegistry(kKey);
    for (auto _ : state)
        form.Manager()->LoadFromRegistry(kKey);
}
BENCHMARK(BM_LoadLayoutFromRegistry)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
