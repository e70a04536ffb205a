// Form resources: parsing the text, reading it into components, and setting
// properties by name.

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/FormText.h"
#include "platform/classes/PropInfo.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vcl;

// TBenchItem is a component with an integer Width and a string Caption, both published by name so
// form text can set them.
class TBenchItem : public TComponent {
    VCL_DECLARE_CLASS(TBenchItem, TComponent)
    using TComponent::TComponent;
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    static void Publish(TPublisher<TBenchItem>& p)
    {
        // Declares 0 as Width's default, the same value width_ starts with.
        p.Property("Width", &TBenchItem::Width, &TBenchItem::SetWidth).Default(0);
        p.Property("Caption", &TBenchItem::Caption, &TBenchItem::SetCaption);
    }

private:
    int width_ = 0;
    std::string caption_;
};

// TBenchRoot hands every component it owns to proc, in ownership order, as its children.
class TBenchRoot : public TComponent {
    VCL_DECLARE_CLASS(TBenchRoot, TComponent)
    using TComponent::TComponent;
    void GetChildren(const TGetChildProc& proc, TComponent*) override
    {
        for (int i = 0; i < ComponentCount(); ++i)
            proc(Components(i));
    }
};

VCL_IMPLEMENT_CLASS(TBenchItem)
VCL_IMPLEMENT_CLASS(TBenchRoot)

// A form of `n` components with a few properties each.
std::string MakeForm(int n)
{
    // With n = 1 the text is "object Root: TBenchRoot", then "object Item0: TBenchItem" with Tag =
    // 0, Width = 0 and Caption = 'Item number 0', its "end", and a final "end" for the root.
    std::string text = "object Root: TBenchRoot\n";
    for (int i = 0; i < n; ++i)
        text += "  object Item" + std::to_string(i) + ": TBenchItem\n    Tag = " + std::to_string(i)
            + "\n    Width = " + std::to_string(i * 3) + "\n    Caption = 'Item number " + std::to_string(i)
            + "'\n  end\n";
    return text + "end\n";
}

void BM_ParseFormText(benchmark::State& state)
{
    // The form text is built once outside the loop; bytes processed use its size, so the rate is
    // parse throughput.
    const std::string text = MakeForm(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFormText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFormText)->Arg(10)->Arg(200);

void BM_ReadFormResource(benchmark::State& state)
{
    // Both classes are registered before reading, as the form text names them.
    RegisterClasses({ TBenchItem::StaticClass(), TBenchRoot::StaticClass() });
    const std::string text = MakeForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new root on each pass means every read creates its components into an empty owner.
        TOwned<TBenchRoot> root = MakeOwned<TBenchRoot>(nullptr);
        ReadComponentResText(root.get(), text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFormResource)->Arg(10)->Arg(200);

void BM_WriteFormResource(benchmark::State& state)
{
    RegisterClasses({ TBenchItem::StaticClass(), TBenchRoot::StaticClass() });
    TOwned<TBenchRoot> root = MakeOwned<TBenchRoot>(nullptr);
    // The form is read once outside the loop, so only the write of the whole tree is timed.
    ReadComponentResText(root.get(), MakeForm(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteComponentResText(root.get()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteFormResource)->Arg(10)->Arg(200);

void BM_SetPropertyByName(benchmark::State& state)
{
    TOwned<TBenchItem> item = MakeOwned<TBenchItem>(nullptr);
    int64_t i = 0;
    // Each call finds Width by its name before setting it, so the lookup is part of every
    // iteration.
    for (auto _ : state)
        SetOrdProp(item.get(), "Width", ++i);
    benchmark::DoNotOptimize(item->Width());
}
BENCHMARK(BM_SetPropertyByName);

} // namespace
BENCHMARK_MAIN();
