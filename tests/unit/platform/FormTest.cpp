#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/Form.h"

namespace {

class Sample final : public plat::Form
{
public:
    static inline int loads = 0;
    static inline int unloads = 0;
    int activations = 0;
    bool firstSeen = false;
    bool refuseClose = false;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override
    {
        ++activations;
        firstSeen = firstSeen || firstActivation();
    }
    void Form_QueryUnload(bool& cancel) override { cancel = refuseClose; }
    void Form_Unload() override { ++unloads; }
};

class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sample::loads = 0;
        Sample::unloads = 0;
    }
};

TEST_F(FormTest, FirstUseLoadsOnceAndUnloadMakesTheNextUseLoadAfresh)
{
    plat::FormInstance<Sample> f;
    Sample* first = &f();
    f().Tag = QStringLiteral("x");
    EXPECT_EQ(Sample::loads, 1);
    EXPECT_EQ(&f(), first);

    f.Unload();
    EXPECT_EQ(Sample::unloads, 1);
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f().Tag, QString());
    EXPECT_EQ(Sample::loads, 2);
    f.Unload();
    QApplication::processEvents();
}

TEST_F(FormTest, ModalShowReturnsWhenTheFormHides)
{
    plat::FormInstance<Sample> f;
    QTimer::singleShot(0, [&] {
        f().Tag = QStringLiteral("NON");
        f().Hide();
    });
    f().Show(true);
    EXPECT_EQ(f().Tag, QStringLiteral("NON"));
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(Sample::unloads, 0);
    f.Unload();
}

TEST_F(FormTest, CloseBoxAsksTheFormAndUnloadsIt)
{
    plat::FormInstance<Sample> f;
    f().refuseClose = true;
    f().Show();
    f().close();
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f().isVisible());

    f().refuseClose = false;
    f().close();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(Sample::unloads, 1);
}

TEST_F(FormTest, ActivationIsReported)
{
    plat::FormInstance<Sample> f;
    f().Show();
    QApplication::setActiveWindow(&f());
    QApplication::processEvents();
    EXPECT_GE(f().activations, 1);
    EXPECT_TRUE(f().firstSeen);
    f.Unload();
}

} // namespace
