#pragma once

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <string>

// The streaming system as a persistent object's DefineProperties sees it. A defined value reaches
// its reader through rtl::TReader (the binary value codec), whatever the resource's own format;
// binary properties get a stream holding exactly their bytes.
namespace vcl {

class TComponent;
class TPersistent;

using TReaderProc = std::function<void(rtl::TReader& reader)>;
using TWriterProc = std::function<void(rtl::TWriter& writer)>;
using TStreamProc = std::function<void(rtl::TStream& stream)>;

class TFiler : public rtl::TObject {
public:
    // Reading calls `readData` when the resource holds a value of that name; writing calls
    // `writeData` when `hasData` is true.
    virtual void DefineProperty(
        const std::string& name, const TReaderProc& readData, const TWriterProc& writeData, bool hasData)
        = 0;
    virtual void DefineBinaryProperty(
        const std::string& name, const TStreamProc& readData, const TStreamProc& writeData, bool hasData)
        = 0;

    // Form inheritance is not streamed here: there is never an ancestor to compare with.
    TPersistent* Ancestor() const noexcept { return nullptr; }
    TComponent* Root() const noexcept { return root_; }
    TComponent* LookupRoot() const noexcept { return root_; }

protected:
    void SetRoot(TComponent* root) noexcept { root_ = root; }
    // Lets the streaming system call an object's protected DefineProperties.
    void CallDefineProperties(TPersistent& obj);

private:
    TComponent* root_ = nullptr;
};

} // namespace vcl
