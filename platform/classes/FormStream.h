#pragma once

#include "platform/classes/Filer.h"
#include "platform/classes/FormText.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reading a form resource into components and writing components back as one.
//
// Reading puts the root and every component it creates in the loading state, sets properties in
// the order the text gives them (a value stored in the resource therefore wins over one an
// earlier property's setter chose), resolves component references once everything is read, and
// then calls Loaded on every component, the root first. Values a class defines with
// DefineProperties reach its reader through rtl::TReader. Failures raise rtl::EReadError naming
// the line.
namespace vcl {

class TComponent;
class TPersistent;
class TPropInfo;

class TFormReader : public TFiler {
public:
    explicit TFormReader(TComponent* root);

    // Reads `text` into the root: its class must be the one the text names or derive from it.
    void ReadRoot(const TFormObject& text);
    // Reads the resources of an inherited form, the first ancestor's first: each later text changes
    // what the earlier ones made ("inherited Name: TClass") and adds its own components. Loaded is
    // called once per component, after the last text.
    void ReadRoots(std::span<const TFormObject> texts);
    // Reads the properties and children of the resource entry being read into `component`; what
    // TComponent::ReadState does.
    void ReadData(TComponent* component);

    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
        const TStreamProc& writeData, bool hasData) override;

private:
    void ReadComponent(const TFormObject& text, TComponent* parent);
    void ReadProperty(TPersistent* instance, TComponent* component, const TFormProperty& prop);
    // Sets prop (a dotted path through owned sub-objects) on instance; context_ names it.
    void ReadPathProperty(TPersistent* instance, TComponent* component, const TFormProperty& prop);
    void SetProperty(TPersistent* instance, TComponent* component, const TPropInfo& info,
        const std::string& path, const TFormValue& value);
    void ReadCollection(rtl::TPersistent* collection, const TFormValue& value);

    struct Fixup {
        TPersistent* instance;
        const TPropInfo* prop;
        std::string target;
        int line;
    };
    std::vector<Fixup> fixups_;
    std::vector<TComponent*> loaded_;
    std::string context_;
    // The resource entry ReadState is reading.
    const TFormObject* current_ = nullptr;
    // The value DefineProperties is asked about.
    const std::string* definingName_ = nullptr;
    const TFormValue* definingValue_ = nullptr;
    bool defined_ = false;
};

class TFormWriter : public TFiler {
public:
    explicit TFormWriter(TComponent* root);

    TFormObject WriteRoot();

    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
        const TStreamProc& writeData, bool hasData) override;

private:
    TFormObject WriteComponent(TComponent* component);
    void WriteProperties(TPersistent* instance, TComponent* component, const std::string& prefix,
        std::vector<TFormProperty>& out);

    std::vector<TFormProperty>* defined_ = nullptr;
    std::string definePrefix_;
};

// Text form of a binary codec value and back (DefineProperties data).
TFormValue ReadFormValue(rtl::TReader& reader);
void WriteFormValue(rtl::TWriter& writer, const TFormValue& value);

void ReadComponentResText(TComponent* root, std::string_view text);
std::string WriteComponentResText(TComponent* root);

// Form resources are looked up by class name: "<dir>/<ClassName>.dfm" in the resource
// directory, or text registered for the class (tests, embedded forms).
void SetFormResourceDir(std::string dir);
const std::string& FormResourceDir();
void RegisterFormResource(const std::string& className, std::string text);
void UnregisterFormResource(const std::string& className);
// The resource text of one class (registered, or its file in the resource directory); nullopt
// when it has none. Reading a stored layout back (a copy of a form's component) starts here.
std::optional<std::string> FindFormResource(const std::string& className);
// Reads the form resources of the root's class and of each ancestor class that has one, the
// farthest ancestor's first; false when there is none.
bool InitInheritedComponent(TComponent* root);

} // namespace vcl
