/*
 * Declares the memo control and its line list. The memo's window text is the store of its content.
 * TMemoStrings keeps the lines as a cache tagged with the memo's text generation and reads them
 * again when that tag is out of date. The memo owns its TMemoStrings, which refers back to it.
 */
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/Edit.h"

#include <memory>
#include <string>
#include <vector>

// Multi-line edit fields whose text is also a list of lines.
namespace vcl {

// The scroll bars CreateParams adds to the window.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo;

// The lines of a memo: reading splits its text at the line breaks, changing rewrites it.
class TMemoStrings : public rtl::TStrings {
public:
    explicit TMemoStrings(TCustomMemo& memo)
        : memo_(memo)
    {
    }
    int Count() const override;
    const std::string& Get(int index) const override;
    void Put(int index, std::string s) override;
    // Memo lines carry no objects: reads give null and writes are ignored.
    rtl::TObject* GetObject(int) const override { return nullptr; }
    void PutObject(int, rtl::TObject*) override { }
    void InsertObject(int index, std::string s, rtl::TObject* object) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool updating) override;

private:
    const std::vector<std::string>& Lines() const;
    void Store();
    void CheckIndex(int index, int count) const;

    TCustomMemo& memo_;
    // Mutable because the const readers Count and Get refresh the cache.
    mutable std::vector<std::string> lines_;
    // Starts at ~0u, unlike the memo's starting generation of 0, so the first read splits the
    // text.
    mutable unsigned generation_ = ~0u;
    // Set between SetUpdateState(true) and SetUpdateState(false); the cache is neither read again
    // nor stored meanwhile.
    bool updating_ = false;
};

class TCustomMemo : public TCustomEdit {
    VCL_DECLARE_CLASS(TCustomMemo, TCustomEdit)

    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;
    static void Publish(TPublisher<TCustomMemo>& p);

    rtl::TStrings* Lines() const { return lines_.get(); }
    // Copies into the memo's own list rather than taking lines over, so the memo's text is
    // rewritten.
    void SetLines(const rtl::TStrings* lines) { lines_->Assign(lines); }
    TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool value);
    bool WantReturns() const noexcept { return wantReturns_; }
    void SetWantReturns(bool value) { wantReturns_ = value; }
    bool WantTabs() const noexcept { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }

    // The caret's line and column.
    win::POINT CaretPos();

    void Dispatch(TMessage& message) override;
    // Changes whenever the text may have changed; the lines read it again then.
    unsigned TextGeneration() const noexcept { return textGeneration_; }

protected:
    void CreateParams(TCreateParams& params) override;
    void KeyPress(char& key) override;

private:
    std::unique_ptr<TMemoStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    // Bumped by Dispatch and only compared for equality by the lines.
    unsigned textGeneration_ = 0;
};

class TMemo : public TCustomMemo {
    VCL_DECLARE_CLASS(TMemo, TCustomMemo)
    using TCustomMemo::TCustomMemo;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")
