/*
 * Tests reference counting through interfaces: TSquare is destroyed, as the destroyed counter
 * shows, once its last TInterfacePtr or manual reference is gone, while TUncounted answers -1 from
 * _AddRef and _Release, so its lifetime follows its scope instead.
 */
#include "platform/rtl/Interface.h"

#include <gtest/gtest.h>

namespace {

// Both interfaces derive virtually from IInterface, so TSquare holds a single shared IInterface
// base.
class IShape : public virtual rtl::IInterface {
public:
    virtual int Corners() const = 0;
};
class IColoured : public virtual rtl::IInterface {
public:
    virtual int Colour() const = 0;
};

int destroyed = 0;

class TSquare : public rtl::TInterfacedObject, public IShape, public IColoured {
public:
    ~TSquare() override { ++destroyed; }
    int Corners() const override { return 4; }
    int Colour() const override { return 7; }
};

class TUncounted : public rtl::TObject, public IShape {
public:
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    int Corners() const override { return 3; }
};

TEST(Interface, CountedObjectDiesWithItsLastReference)
{
    destroyed = 0;
    rtl::TInterfacePtr<IShape> shape(new TSquare);
    {
        IColoured* coloured = nullptr;
        ASSERT_EQ(shape->QueryInterface(coloured), rtl::S_OK);
        EXPECT_EQ(coloured->Colour(), 7);
        rtl::TInterfacePtr<IColoured> copy = coloured;
        coloured->_Release(); // the reference QueryInterface added
        EXPECT_EQ(destroyed, 0);
        shape = nullptr;
        EXPECT_EQ(destroyed, 0); // copy still holds it
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Interface, MissingInterfaceAnswersNoInterface)
{
    TUncounted triangle;
    // Starts from a non-null pointer so the test can see QueryInterface clear it on failure.
    IColoured* coloured = reinterpret_cast<IColoured*>(&triangle);
    EXPECT_EQ(static_cast<IShape&>(triangle).QueryInterface(coloured), rtl::E_NOINTERFACE);
    EXPECT_EQ(coloured, nullptr);
    {
        rtl::TInterfacePtr<IShape> held(&triangle); // not counted: survives the holder
    }
    EXPECT_EQ(triangle.Corners(), 3);
}

} // namespace
