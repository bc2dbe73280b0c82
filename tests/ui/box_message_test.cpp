// The text of the error box: the full stop, the operand isolated in its
// quotes, and the bounded excerpt of a huge operand.
#include "box_message.h"

#include <QTest>
#include <string>
#include <string_view>

#include "errors.h"
#include "parse_operand.h"

using namespace std::string_view_literals;

namespace {

QString Text(std::u16string_view text) { return QStringView(text).toString(); }

// Builds the message in the shape ParseOperand gives its own error, as UTF-8;
// theConversionsOwnErrorIsRecognised checks that a real one is treated the same.
zarn::EConvertError ConvertError(const QString& operand) {
  return zarn::EConvertError("'" + operand.toStdString() + "' is not a valid floating point value");
}

// Starts with the closing quote and ends with the full stop, which is not in the error's message
// but added by BoxMessage.
const QString kTail = QStringLiteral("' is not a valid floating point value.");

}  // namespace

class BoxMessageTest : public QObject {
  Q_OBJECT

private slots:
  void isolatedOperand_data() {
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("isolated");
    QTest::newRow("plain") << "abc" << Text(u"\u2068abc\u2069");
    QTest::newRow("empty") << "" << Text(u"\u2068\u2069");
    // An override needs no closing of its own: the isolate's end also ends whatever embedding or
    // override was opened inside it.
    QTest::newRow("direction marks") << Text(u"\u200F12\u200E3\u202E45\u202C")
                                     << Text(u"\u2068\u200F12\u200E3\u202E45\u202C\u2069");
    // The operand's own pop would end the isolate early, so a second opening mark is put in front:
    // the stray pop closes one, the final pop the other.
    QTest::newRow("a stray pop closes one of two")
        << Text(u"a\u2069b") << Text(u"\u2068\u2068a\u2069b\u2069");
    QTest::newRow("an open isolate is closed too")
        << Text(u"\u2067x") << Text(u"\u2068\u2067x\u2069\u2069");
    QTest::newRow("balanced isolates need nothing more")
        << Text(u"\u2066x\u2069") << Text(u"\u2068\u2066x\u2069\u2069");
    // Isolates end with their paragraph, so the line break splits the operand: "1" gets one pair,
    // and the stray pop after the break gets two openings and one more pop.
    QTest::newRow("each paragraph on its own")
        << Text(u"1\n\u2069") << Text(u"\u20681\u2069\n\u2068\u2068\u2069\u2069");
  }
  void isolatedOperand() {
    QFETCH(QString, operand);
    QFETCH(QString, isolated);
    QCOMPARE(zarn::IsolatedOperand(operand), isolated);
  }

  void otherMessagesTakeTheFullStopOnly() {
    QCOMPARE(zarn::BoxMessage(zarn::EZeroDivide()), QString("Floating point division by zero."));
    QCOMPARE(zarn::BoxMessage(zarn::Exception("Done.")), QString("Done."));
    QCOMPARE(zarn::BoxMessage(zarn::Exception("")), QString());
    // Only a conversion error quotes an operand.
    QCOMPARE(zarn::BoxMessage(zarn::Exception("'x' is not a valid floating point value")),
             QString("'x' is not a valid floating point value."));
  }

  void theConversionsOwnErrorIsRecognised() {
    try {
      // The trailing x keeps this from being a number whichever decimal mark is in force; a
      // conversion that did succeed would reach QFAIL.
      zarn::ParseOperand("1,5x");
      QFAIL("1,5x converted");
    } catch (const zarn::EConvertError& error) {
      QCOMPARE(zarn::BoxMessage(error), Text(u"'\u20681,5x\u2069") + kTail);
    }
  }

  void operandsUpToTheLimitAreQuotedWhole_data() {
    QTest::addColumn<QString>("operand");
    QTest::newRow("4,096 digits") << QString(zarn::QuotedWhole, u'7');
    // The limit counts characters, not storage: these take 8,192 bytes in UTF-8, and the emoji
    // below 8,192 UTF-16 units, yet both are still quoted whole.
    QTest::newRow("4,096 letters of two bytes") << QString(zarn::QuotedWhole, u'é');
    QTest::newRow("4,096 emoji of two code units")
        << Text(u"\U0001F600").repeated(zarn::QuotedWhole);
    QTest::newRow("spaces at both ends") << "  12x  ";
  }
  void operandsUpToTheLimitAreQuotedWhole() {
    QFETCH(QString, operand);
    QCOMPARE(zarn::BoxMessage(ConvertError(operand)), "'" + zarn::IsolatedOperand(operand) + kTail);
  }

  void longerOperandsAreExcerpted_data() {
    QTest::addColumn<QString>("head");    // the first 2,048 characters
    QTest::addColumn<QString>("middle");  // left out
    QTest::addColumn<QString>("end");     // the last 1,024
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("leftOut");
    // 4,097 characters are the fewest that get cut: 2,048 + 1,024 = 3,072 are shown, which leaves
    // out 1,025.
    QTest::newRow("one beyond the limit")
        << QString(2048, u'1') << QString(1025, u'2') << QString(1024, u'3') << "4,097"
        << "1,025";
    QTest::newRow("a megabyte") << QString(2048, u'a') << QString((1 << 20) - 3072, u'b')
                                << QString(1024, u'c') << "1,048,576"
                                << "1,045,504";
    // 2,048 + 2,000 + 1,024 = 5,072 characters in 10,144 UTF-16 units: counting by units would
    // give other numbers and other cuts.
    QTest::newRow("emoji are never split")
        << Text(u"\U0001F600").repeated(2048) << Text(u"\U0001F601").repeated(2000)
        << Text(u"\U0001F602").repeated(1024) << "5,072"
        << "2,000";
    QTest::newRow("direction marks stay in their part")
        << Text(u"\u202E").repeated(2048) << QString(2000, u'x') << Text(u"\u2069").repeated(1024)
        << "5,072"
        << "2,000";
  }
  void longerOperandsAreExcerpted() {
    QFETCH(QString, head);
    QFETCH(QString, middle);
    QFETCH(QString, end);
    QFETCH(QString, count);
    QFETCH(QString, leftOut);
    const QString shown = zarn::BoxMessage(ConvertError(head + middle + end));
    // Head and end are isolated separately, so marks in one cannot reorder the other, the ellipsis
    // or the sentence after them.
    QCOMPARE(shown, "'" + zarn::IsolatedOperand(head) + u'…' + zarn::IsolatedOperand(end) + kTail +
                        "\n(The operand has " + count +
                        " characters: shown are the first 2,048 and the last 1,024, with \"…\" "
                        "for the " +
                        leftOut + " between them.)");
  }
};

QTEST_MAIN(BoxMessageTest)
#include "box_message_test.moc"
