#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "calc/cable_list.h"
#include "calc/constants.h"
#include "calc/impedance.h"
#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "windows/transformation_edit_window.h"
#include "windows/transformation_list_controller.h"

namespace editors_test {
namespace {

using vantorel::Element;

vantorel::LineProperties ListCable(const char* name) {
    return vantorel::CableLine(
        vantorel::BuiltInCables()[static_cast<size_t>(vantorel::FindCable(name))]);
}

class CableEditorTest : public EditorsFixture {
  protected:
    std::vector<TransformationEditWindow*> Editors() const {
        return window->Editors().TransformationEditors();
    }
    TransformationEditWindow* PressPlus() {
        const auto before = Editors();
        QTest::mouseClick(Child<QPushButton>(window.get(), "BevelButton1"), Qt::LeftButton);
        for (auto* e : Editors())
            if (std::find(before.begin(), before.end(), e) == before.end()) return e;
        ADD_FAILURE() << "no new editor";
        return nullptr;
    }
    // Picks a cable with the keyboard, as a user steps through the popup.
    static void ChooseCable(QWidget* editor, const char* name) {
        auto* popup = Child<QComboBox>(editor, "CablePopup");
        const int want = popup->findText(QString::fromLatin1(name));
        ASSERT_GE(want, 0) << name;
        popup->setFocus();
        while (popup->currentIndex() < want) QTest::keyClick(popup, Qt::Key_Down);
        while (popup->currentIndex() > want) QTest::keyClick(popup, Qt::Key_Up);
    }
};

// The designed controls keep their places for every kind; the cable section
// appears below them, growing the window, only for the line kinds.
TEST_F(CableEditorTest, CableSectionOnlyForLineKindsAndDesignedControlsStay) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    const struct {
        const char* name;
        QRect rect;
    } designed[] = {
        {"PopupMenu1", {20, 14, 258, 20}},   {"TextField1", {20, 46, 80, 22}},
        {"StaticText1", {112, 47, 225, 20}}, {"TextField2", {20, 80, 80, 22}},
        {"StaticText2", {112, 81, 225, 20}}, {"StaticText3", {20, 123, 224, 20}},
        {"TextField3", {20, 156, 80, 22}},   {"StaticText4", {112, 157, 225, 20}},
        {"StaticText5", {20, 191, 378, 20}}, {"StaticText6", {20, 223, 378, 20}},
        {"PushButton1", {232, 257, 80, 20}}, {"PushButton2", {55, 257, 80, 20}},
    };
    auto* kind = Child<QComboBox>(editor, "PopupMenu1");
    auto* group = Child<QWidget>(editor, "CableGroup");
    // The designed 418 x 297 content sits below the editor's menu bar.
    const int menuBar = editor->findChild<MenuBar1*>()->height();
    EXPECT_EQ(Child<QWidget>(editor, "TransformationEditContent")->size(), QSize(418, 297));
    for (int code = 0; code < vantorel::kTransformationTypeCount; ++code) {
        kind->setCurrentIndex(code);
        const bool line = code >= 4 && code <= 8;
        EXPECT_EQ(group->isVisible(), line) << code;
        EXPECT_EQ(editor->size(), QSize(418, menuBar + 297 + (line ? 140 : 0))) << code;
        for (const auto& d : designed)
            EXPECT_EQ(Child<QWidget>(editor, d.name)->geometry(), d.rect) << d.name << " " << code;
        if (line) {
            EXPECT_EQ(group->geometry().top(), menuBar + 297) << code;
        }
    }
    kind->setCurrentIndex(0);
    EXPECT_EQ(editor->size(), QSize(418, menuBar + 297));
}

// An RG-58 shorted stub cut for 14.2 MHz: the cable sets 50 ohms, VF and
// loss; the physical length (electrical x 0.66) reads as the electrical
// angle of the ideal stub; Apply stores the cable, the list shows it, and the
// match is as good as the ideal stub's.
TEST_F(CableEditorTest, Rg58StubFromTheListMatchesLikeTheIdealStub) {
    std::vector<double> f{14.2}, r{40}, x{-20};  // admittance 0.02 + j0.01 S
    window->UpdatePoints(f, r, x);
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(6);
    EXPECT_EQ(Child<QComboBox>(editor, "CablePopup")->currentText(), "Ideal");
    ChooseCable(editor, "RG-58");
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField1")->text(), "50");
    EXPECT_EQ(Child<QLineEdit>(editor, "VelocityFactorField")->text(), "0.66");

    const double electricalM = std::atan(2.0) / (2 * vantorel::kPi) * 300 / 14.2;
    TypeInto(editor, "TextField2", QString::number(electricalM * 0.66, 'g', 12));
    TypeInto(editor, "TextField3", QStringLiteral("14.2"));
    EXPECT_EQ(Text(editor, "ElectricalLengthText"),
              "63.43 degrees (.17621 wavelengths) electrical length");
    EXPECT_TRUE(Text(editor, "LineLossText").endsWith(" dB matched loss at 14.2 MHz"))
        << Text(editor, "LineLossText").toStdString();

    QTest::mouseClick(Child<QPushButton>(editor, "PushButton1"), Qt::LeftButton);
    ASSERT_EQ(window->Doc().ElementCount(), 1);
    EXPECT_EQ(window->Doc().Chain()[0].line, ListCable("RG-58"));
    EXPECT_TRUE(RowTexts().at(1).contains(QStringLiteral(", VF 0.66, loss ")))
        << RowTexts().at(1).toStdString();
    vantorel::DataSet out;
    window->Doc().Store().GetDataArraysForSet(1, out, window->Doc().CharacteristicImpedance());
    ASSERT_EQ(out.size(), 1u);
    const double swr = vantorel::ComputeSWR(out.resistances[0], out.reactances[0], 50);
    EXPECT_GT(swr, 1);
    EXPECT_LT(swr, 1.05);
}

// Typed values make a custom cable: one loss figure gives k1 alone; a
// velocity factor out of range is refused with a word and not applied.
TEST_F(CableEditorTest, TypedCableAndRefusedVelocityFactor) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(4);
    TypeInto(editor, "TextField1", QStringLiteral("75"));
    TypeInto(editor, "TextField2", QStringLiteral("10"));
    TypeInto(editor, "TextField3", QStringLiteral("30"));
    TypeInto(editor, "VelocityFactorField", QStringLiteral("0.8"));
    EXPECT_EQ(Child<QComboBox>(editor, "CablePopup")->currentText(), "Custom");
    TypeInto(editor, "LossFrequencyField", QStringLiteral("25"));
    TypeInto(editor, "LossField", QStringLiteral("2"));
    // 10 m at 30 MHz with VF 0.8: 1.25 wavelengths; loss 2 dB/100 m at 25
    // MHz grows to 2 sqrt(30/25) = 2.19089 dB/100 m, 0.21909 dB here.
    EXPECT_EQ(Text(editor, "ElectricalLengthText"),
              "450.00 degrees (1.25000 wavelengths) electrical length");
    EXPECT_EQ(Text(editor, "LineLossText"), ".2191 dB matched loss at 30 MHz");

    TypeInto(editor, "VelocityFactorField", QStringLiteral("-0.5"));
    EXPECT_TRUE(Text(editor, "ElectricalLengthText").contains(QStringLiteral("velocity factor")));
    QTest::mouseClick(Child<QPushButton>(editor, "PushButton1"), Qt::LeftButton);
    ASSERT_EQ(window->Doc().ElementCount(), 1);
    const vantorel::LineProperties stored = window->Doc().Chain()[0].line;
    EXPECT_EQ(stored.vf, 0.8);
    EXPECT_DOUBLE_EQ(stored.k1, 2 / std::sqrt(25.0));
    EXPECT_EQ(stored.k2, 0);

    // Reopened from the list, the editor shows the stored cable.
    editor->close();
    Settle();
    DoubleClickRow(1);
    TransformationEditWindow* again = nullptr;
    for (auto* e : Editors())
        if (e->transNumber == 0) again = e;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Child<QLineEdit>(again, "VelocityFactorField")->text(), "0.8");
    EXPECT_EQ(Child<QComboBox>(again, "CablePopup")->currentText(), "Custom");
    EXPECT_TRUE(Child<QWidget>(again, "CableGroup")->isVisible());
}

}  // namespace
}  // namespace editors_test
