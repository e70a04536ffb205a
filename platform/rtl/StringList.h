#pragma once

#include "platform/rtl/Object.h"

#include <string>
#include <string_view>
#include <vector>

// TStrings, the abstract list of strings with an object per line, and TStringList, its concrete
// form with sorting, duplicate rules, case sensitivity and change events. Text and files use CR LF
// between lines; reading accepts CR LF, LF or CR.
namespace rtl {

class TStream;

class TStrings : public TPersistent {
public:
    // The storage a descendant provides.
    virtual int Count() const = 0;
    virtual const std::string& Get(int index) const = 0;
    virtual void Put(int index, std::string s) = 0;
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* object) = 0;
    virtual void InsertObject(int index, std::string s, TObject* object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);

    // Answers the index the string went to (sorted lists place it by order).
    virtual int Add(std::string s) { return AddObject(std::move(s), nullptr); }
    virtual int AddObject(std::string s, TObject* object);
    void Append(std::string s) { Add(std::move(s)); }
    void AddStrings(const TStrings& strings);
    void Insert(int index, std::string s) { InsertObject(index, std::move(s), nullptr); }
    virtual void Move(int curIndex, int newIndex);

    const std::string& Strings(int index) const { return Get(index); }
    const std::string& operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    virtual int IndexOf(std::string_view s) const;
    int IndexOfName(std::string_view name) const;
    int IndexOfObject(const TObject* object) const;

    // "name=value" lines: the name is the text before the first "=", empty without one.
    std::string Names(int index) const;
    std::string Values(std::string_view name) const;
    // An empty value deletes the line; otherwise the line is replaced or added.
    void SetValues(std::string_view name, std::string_view value);
    std::string ValueFromIndex(int index) const;

    // Comma-separated, with double quotes around strings that contain blanks, commas or quotes.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;
    void SetText(std::string_view text);

    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& fileName);
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const std::string& fileName) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }

    void Assign(const TPersistent* source) override;
    bool Equals(const TStrings& other) const;

    // How two strings compare for IndexOf, IndexOfName and sorting.
    virtual int CompareStrings(std::string_view a, std::string_view b) const;

protected:
    // Called with true by the first BeginUpdate and false by the last EndUpdate.
    virtual void SetUpdateState(bool updating);

private:
    int updateCount_ = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    const std::string& Get(int index) const override;
    void Put(int index, std::string s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void InsertObject(int index, std::string s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int AddObject(std::string s, TObject* object) override;
    int IndexOf(std::string_view s) const override;

    // Binary search of a sorted list: true when found; index is the match (the first one among
    // equal strings) or the place the string would go.
    virtual bool Find(std::string_view s, int& index) const;
    virtual void Sort();
    // compare(list, i, j) < 0 puts line i first; equal lines keep their order.
    void CustomSort(int (*compare)(TStringList& list, int index1, int index2));

    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const noexcept { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const noexcept { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    // The list frees the objects of the lines it deletes, clears or destroys.
    bool OwnsObjects() const noexcept { return ownsObjects_; }
    void SetOwnsObjects(bool owns) noexcept { ownsObjects_ = owns; }

    int CompareStrings(std::string_view a, std::string_view b) const override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, std::string s, TObject* object);
    void FreeObject(TObject* object);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

} // namespace rtl
