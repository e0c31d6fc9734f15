// The road of a bill by keyboard alone, offscreen, from the main window to
// the printed bill, for the four kinds: party, date, number, three items
// (by number and by name) with units, a batch and a free quantity, an item
// tax and a bill tax, the save, "Print Voucher?" answered and the bill's
// PDF; every stored row checked to the paisa. Then a stored bill opened from
// its number, changed and saved, and the refusals of opening a stored one.
#include "billroad_fixture.h"

#include <QClipboard>

using namespace korvana;
using namespace korvana::testing;

TEST_F(BillRoad, ASaleByKeysFromTheMainWindowToItsPrintedBill)
{
    messages.reset(); // the real message boxes, answered by keys
    RealMessageBoxes boxes;
    AvailableItemsAnswered available;
    int saved = 0;
    fromMainWindow(BillKind::Sale, [&](frmBill* f) {
        EXPECT_EQ(f->objectName(), QStringLiteral("frmSale"));
        enterBill(f, QStringLiteral("Anil Traders"));
        screenshot(f, QStringLiteral("road-sale-filled"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
        boxes.answer(Qt::Key_Return); // "Print Voucher?": Yes
        key(Qt::Key_Return);
        EXPECT_TRUE(boxes.allAnswered());
        settle();
        EXPECT_EQ(window->statusPanel(1), QStringLiteral("Sale Added"));
        // Ready for the next bill.
        EXPECT_EQ(focusName(), QStringLiteral("txtBILL"));
        EXPECT_EQ(f->controller().grid().rows(), 1);
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("0.00"));
        EXPECT_EQ(w<QComboBox>("txtName")->currentText(), QString());
        saved = storedBill(BillKind::Sale, 501);
        key(Qt::Key_X, Qt::AltModifier);
    });
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Print Voucher?")});
    EXPECT_EQ(available.count, 3) << "each sale line's description offers the units in stock";
    ASSERT_GT(saved, 0);
    expectStored(BillKind::Sale, saved);
    ASSERT_TRUE(QFile::exists(printed));
    const QString text = pdfText(printed);
    for (const char* s : {"Basmati Rice", "Sugar", "Mustard Oil", "462.50", "Anil Traders"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s;
    if (const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(printed, dir + QStringLiteral("/road-sale-printed.pdf"));
}

TEST_F(BillRoad, ThePurchaseAndBothReturnsByKeys)
{
    for (BillKind kind : {BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        const BillKindTraits& t = Traits(kind);
        SCOPED_TRACE(t.caption);
        QFile::remove(printed);
        Messages::clearLog();
        messages->push(MsgAnswer::Yes); // "Print Voucher?"
        fromMainWindow(kind, [&](frmBill* f) {
            EXPECT_EQ(f->objectName(), QString::fromLatin1(t.form().formName));
            enterBill(f, QString::fromLatin1(t.saleTypes ? "Anil Traders" : "Gupta Wholesale"));
            key(Qt::Key_Return);
            key(Qt::Key_Return); // Save
            EXPECT_EQ(window->statusPanel(1), t.addedText());
            EXPECT_EQ(w<QComboBox>("txtBy")->currentText(),
                      t.accountListHasBlank ? QString() : QStringLiteral("Purchase A/c"));
            EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QString::fromLatin1(t.zeroTotalsCaption));
            key(Qt::Key_X, Qt::AltModifier);
        });
        EXPECT_EQ(messages->texts(), QStringList{kPrintVoucherQuestion});
        const int tId = storedBill(kind, 501);
        ASSERT_GT(tId, 0);
        expectStored(kind, tId);
        ASSERT_TRUE(QFile::exists(printed));
        EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Mustard Oil")));
    }
}

// A letter typed into a cell of figures is refused as it is typed; figures
// that make no number are refused by Enter with the cell named; the save
// asks about the refusals, naming the cell, and the bill is stored with the
// rate typed.
TEST_F(BillRoad, AStrayLetterInTheRateIsRefusedAndTheBillStoresItsFigures)
{
    messages->push(MsgAnswer::Ok);  // the cell's refusal
    messages->push(MsgAnswer::Yes); // the refusals seen
    messages->push(MsgAnswer::No);  // "Print Voucher?"
    fromMainWindow(BillKind::Purchase, [&](frmBill* f) {
        enterBill(f, QStringLiteral("Gupta Wholesale"), true);
        key(Qt::Key_Return);
        key(Qt::Key_Return); // Save
        EXPECT_EQ(window->statusPanel(1), Traits(BillKind::Purchase).addedText());
        key(Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_EQ(messages->texts().size(), 3) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(messages->texts().value(0), QStringLiteral("Rate takes figures only: \".\" is not a number."));
    EXPECT_TRUE(messages->texts().value(1).contains(QStringLiteral("Rate of Basmati Rice: \"2-\" was refused; it now holds 25.00")))
        << messages->texts().value(1).toStdString();
    EXPECT_EQ(messages->texts().value(2), kPrintVoucherQuestion);
    const int tId = storedBill(BillKind::Purchase, 501);
    ASSERT_GT(tId, 0);
    expectStored(BillKind::Purchase, tId);
}

// "1,5" typed for 1.5 in a sale's quantity cell, then Enter and the keys of
// the cells after it typed straight on (the unit, the description, the free
// goods and 10 meant for the rate): the comma is refused as Enter leaves the
// cell, its slip selected, the Enters are refused with it, and "10" replaces
// it. The bill typed on to its Save asks about the slip, naming the cell and
// what it holds; No goes back to the cell, where 1.5 is typed, and the next
// Save, answered Yes, stores the bill as it then stands, to the paisa.
TEST_F(BillRoad, ASlipInAQuantityIsNeverStoredWithoutAQuestion)
{
    messages->push(MsgAnswer::No);  // the question: back to the cell
    messages->push(MsgAnswer::Yes); // asked again: go on
    messages->push(MsgAnswer::No);  // "Print Voucher?"
    AvailableItemsAnswered available;
    fromMainWindow(BillKind::Sale, [&](frmBill* f) {
        saleToSugarsQuantity(QStringLiteral("701"));
        ASSERT_EQ(f->controller().CurCol(), BillCol::Quantity);
        TypeAtFocus(QStringLiteral("1,5\r"));
        EXPECT_TRUE(Messages::messageLine().startsWith(QStringLiteral("Qnty: \"1,5\" is no amount.")))
            << Messages::messageLine().toStdString();
        EXPECT_EQ(w<QLineEdit>("Text1")->selectedText(), QStringLiteral("1,5"));
        TypeAtFocus(QStringLiteral("\r\r\r10\r"));
        EXPECT_EQ(f->controller().grid().cell(0, BillCol::Quantity), QStringLiteral("10"));
        comboTo(QStringLiteral("Kg"));
        cell(""); // no free goods
        comboTo(QString());
        ASSERT_EQ(f->controller().CurCol(), BillCol::Rate);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("10"));
        key(Qt::Key_Return);
        cell("100.00");
        ASSERT_EQ(focusName(), QStringLiteral("List2"));
        key(Qt::Key_Escape); // no tax on sugar
        cell("");            // no more items
        key(Qt::Key_Escape);
        key(Qt::Key_Escape); // no bill tax
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // Save
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts().value(0).contains(QStringLiteral("Qnty of Sugar: \"1,5\" was refused; it now holds 10")))
            << messages->texts().value(0).toStdString();
        EXPECT_EQ(storedBill(BillKind::Sale, 701), 0) << "saved without a Yes";
        // Back at the cell, its figure selected.
        settle();
        ASSERT_EQ(focusName(), QStringLiteral("Text1"));
        EXPECT_EQ(f->controller().CurCol(), BillCol::Quantity);
        EXPECT_EQ(w<QLineEdit>("Text1")->selectedText(), QStringLiteral("10"));
        type(QStringLiteral("1.5"));
        key(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(messages->texts().size(), 3);
        EXPECT_TRUE(messages->texts().value(1).contains(QStringLiteral("Qnty of Sugar: \"1,5\" was refused; it now holds 1.5")))
            << messages->texts().value(1).toStdString();
        EXPECT_EQ(window->statusPanel(1), QStringLiteral("Sale Added"));
        key(Qt::Key_X, Qt::AltModifier);
    });
    const int tId = storedBill(BillKind::Sale, 701);
    ASSERT_GT(tId, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Unit, Quantity, Rate, Amount FROM Consumption WHERE T_ID = ?"), tId),
              QStringList{QStringLiteral("%1|Kg|1.5|100000|150000").arg(sugar)});
}

// The figures of a sale line typed and pasted as a person reads them: a
// minus is refused at the key in every cell of figures, saying so, the cell
// as it was; 12 typed on a Hindi keyboard layout is 12; a rate pasted as
// 1,250.50 is 1250.50; a tax value finer than four decimals is refused at
// its key. The save asks about the refusals first. Stored to the paisa.
TEST_F(BillRoad, ASaleLinesFiguresAreStoredAsAPersonReadsThem)
{
    messages->push(MsgAnswer::Yes); // the refusals seen
    messages->push(MsgAnswer::No);  // "Print Voucher?"
    AvailableItemsAnswered available;
    // A minus typed into the cell of figures open: refused, the cell as it
    // was, the reason said; then the cell cleared.
    auto minusRefused = [&](frmBill* f, int col, const QString& name) {
        ASSERT_EQ(focusName(), QStringLiteral("Text1"));
        EXPECT_EQ(f->controller().CurCol(), col);
        const QString before = w<QLineEdit>("Text1")->text();
        type(QStringLiteral("-"));
        EXPECT_EQ(w<QLineEdit>("Text1")->text(), before);
        EXPECT_EQ(Messages::messageLine(), name + QStringLiteral(" takes no negative figure: a minus means nothing here."));
        key(Qt::Key_Backspace);
    };
    fromMainWindow(BillKind::Sale, [&](frmBill* f) {
        saleToSugarsQuantity(QStringLiteral("601"));
        minusRefused(f, BillCol::Quantity, QStringLiteral("Qnty"));
        for (const QChar c : QString::fromUtf8("१२"))
            QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        cell("12");
        comboTo(QStringLiteral("Kg"));
        minusRefused(f, BillCol::Free, QStringLiteral("Free"));
        cell(""); // no free goods
        comboTo(QString());
        minusRefused(f, BillCol::Rate, QStringLiteral("Rate"));
        key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("1,250.50"));
        key(Qt::Key_V, Qt::ControlModifier);
        cell("1,250.50");
        minusRefused(f, BillCol::Amount, QStringLiteral("Amount"));
        cell("", "15006"); // the amount shown was taken out by Backspace
        listTo(QStringLiteral("VAT 5%"));
        comboTo(QStringLiteral("Add"));
        comboTo(QStringLiteral("Percentage"));
        minusRefused(f, BillCol::TaxValue, QStringLiteral("Tax value"));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0.00005"));
        EXPECT_EQ(w<QLineEdit>("Text1")->text(), QStringLiteral("0.0000"));
        EXPECT_EQ(Messages::messageLine(), QStringLiteral("Tax value keeps 4 decimals: a figure past them would be lost."));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("5"));
        cell("5");
        minusRefused(f, BillCol::TaxAmount, QStringLiteral("Tax amount"));
        cell("", "750.30");
        key(Qt::Key_Escape); // no more taxes on sugar
        cell("");            // no more items
        key(Qt::Key_Escape);
        key(Qt::Key_Escape); // no bill tax
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("15756.30"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // Save
        EXPECT_TRUE(messages->texts().value(0).contains(QStringLiteral("Qnty of Sugar: \"-\" was refused; it now holds 12")))
            << messages->texts().value(0).toStdString();
        EXPECT_EQ(window->statusPanel(1), QStringLiteral("Sale Added"));
        key(Qt::Key_X, Qt::AltModifier);
    });
    const int tId = storedBill(BillKind::Sale, 601);
    ASSERT_GT(tId, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Unit, Quantity, Free, Rate, Amount FROM Consumption WHERE T_ID = ?"), tId),
              QStringList{QStringLiteral("%1|Kg|12|0|12505000|150060000").arg(sugar)});
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT ID, Amount, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ?)"), tId),
              QStringList{QStringLiteral("%1|7503000|1|0|50000").arg(vatId)});
    EXPECT_EQ(rows(QStringLiteral("SELECT Ledger_ID, Debit, Credit FROM Ledger_detail WHERE T_ID = ? ORDER BY Ledger_ID"), tId),
              (QStringList{QStringLiteral("2|0|150060000"), QStringLiteral("%1|157563000|0").arg(buyer),
                           QStringLiteral("%1|0|7503000").arg(outputVat)}));
}

// The character NUL, pasted or sent with a key into the number, a line's
// floating editor and the narration of a purchase: each box refuses it and
// the bill is stored without it.
TEST_F(BillRoad, NoBoxOfABillTakesNul)
{
    messages->push(MsgAnswer::No); // "Print Voucher?"
    fromMainWindow(BillKind::Purchase, [&](frmBill*) {
        ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("502"));
        typeNul(focus());
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the date
        type(QStringLiteral("Gupt"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the account
        cell("", "2"); // sugar
        cell("", "3");
        comboTo(QStringLiteral("Kg"));
        ASSERT_EQ(focusName(), QStringLiteral("Text1")); // the description
        type(QStringLiteral("Fine"));
        typeNul(focus());
        key(Qt::Key_Return);
        cell(""); // no free goods
        comboTo(QString());
        cell("40");
        cell("120.00");
        key(Qt::Key_Escape); // no tax on it
        cell("");            // no more items
        key(Qt::Key_Escape);
        key(Qt::Key_Escape); // no bill tax
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        type(QStringLiteral("Goods"));
        typeNul(focus());
        type(QStringLiteral(" received"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // Save
        EXPECT_EQ(window->statusPanel(1), Traits(BillKind::Purchase).addedText());
        key(Qt::Key_X, Qt::AltModifier);
    });
    EXPECT_EQ(messages->texts(), QStringList(6, kNulRefusedMessage) << kPrintVoucherQuestion);
    const int tId = storedBill(BillKind::Purchase, 502);
    ASSERT_GT(tId, 0);
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT "Desc" FROM Voucher WHERE T_ID = ?)"), tId), QStringList{"Goods received"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Quantity, Description FROM Production WHERE T_ID = ?"), tId),
              QStringList{QStringLiteral("%1|3|Fine").arg(sugar)});
}

// The item of a purchase line picked by keys typed ahead of its list: Enter
// on the empty item number (the list opens), Down, Down (its first item),
// Enter, the quantity 5 and Enter, sent as one burst the way a busy machine
// delivers them, and with 50, 250 and 600 ms between keys. Each time the
// line gets its item and quantity, and nothing spills into the narration.
TEST_F(BillRoad, KeysTypedAheadOfTheItemListReachIt)
{
    struct Key {
        Qt::Key key;
        const char* text;
    };
    const Key keys[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Down, ""}, {Qt::Key_Down, ""},
                        {Qt::Key_Return, "\r"}, {Qt::Key_5, "5"},   {Qt::Key_Return, "\r"}};
    for (int pace : {0, 50, 250, 600}) {
        SCOPED_TRACE(pace ? QStringLiteral("%1 ms between keys").arg(pace).toStdString() : std::string("one burst"));
        fromMainWindow(BillKind::Purchase, [&](frmBill* f) {
            ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("7"));
            key(Qt::Key_Return);
            key(Qt::Key_Return); // the date
            type(QStringLiteral("Gupt"));
            key(Qt::Key_Return);
            key(Qt::Key_Return); // the account; the item number cell
            ASSERT_EQ(focusName(), QStringLiteral("Text1"));
            // As the window system hands keys over: each to whatever has the
            // keyboard when it is delivered, none waiting for the program.
            for (const Key& k : keys) {
                if (pace)
                    QTest::qWait(pace);
                for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    qt_handleKeyEvent(f->windowHandle(), t, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
            }
            for (int i = 0; i < 10; ++i)
                settle();
            const BillGrid& g = f->controller().grid();
            EXPECT_EQ(g.cell(0, BillCol::Name), QStringLiteral("Basmati Rice"));
            EXPECT_EQ(g.cell(0, BillCol::ItemNo), QString::number(rice));
            EXPECT_EQ(g.cell(0, BillCol::Quantity), QStringLiteral("5"));
            EXPECT_EQ(w<QComboBox>("txtDesc")->currentText(), QString());
            EXPECT_EQ(focusName(), QStringLiteral("Combo1")) << "the unit comes next";
            key(Qt::Key_X, Qt::AltModifier);
        });
    }
}

// A whole bill of 20 lines, each item picked by its name typed into the
// item list, typed in one burst (every key sent at once, as a barcode
// scanner or a fast typist sends them) and key by key, each key after the
// window has done with the one before: each line lands as
// it was typed, and every line is stored, to the paisa. A purchase, and a
// sale, whose description comes from the window of the units in stock that
// the line's own Enter answers.
TEST_F(BillRoad, ATwentyLineBillTypedInOneBurstLandsAsTypedKeyByKey)
{
    struct Line {
        const char* name;
        int item;
        QString quantity, rate;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back({i % 2 ? "Mustard Oil" : "Sugar", i % 2 ? oil : sugar, QString::number(i % 5 + 1),
                         QStringLiteral("%1.%2").arg(30 + i).arg(i * 5 % 100, 2, 10, QChar(u'0'))});
    // The keys of one line from its empty item number: the item list, the
    // name, the quantity, the unit, description, free goods and batch as
    // proposed, the rate, the amount, and no tax on it.
    QList<std::pair<int, QString>> keys;
    const auto text = [&](const QString& t) {
        for (QChar c : t) {
            int k = c.isDigit() ? Qt::Key_0 + c.digitValue()
                    : c == u'.'  ? Qt::Key_Period
                    : c == u' '  ? Qt::Key_Space
                                 : Qt::Key_A + (c.toUpper().unicode() - u'A');
            keys.append({k, QString(c)});
        }
    };
    const auto enterKey = [&] { keys.append({Qt::Key_Return, QStringLiteral("\r")}); };
    for (const Line& l : lines) {
        enterKey();
        text(QString::fromLatin1(l.name));
        enterKey();
        text(l.quantity);
        for (int i = 0; i < 5; ++i) // the quantity, unit, description, free goods, batch
            enterKey();
        text(l.rate);
        enterKey();
        enterKey(); // the amount
        keys.append({Qt::Key_Escape, QStringLiteral("\x1b")});
    }
    int number = 70;
    for (const BillKind kind : {BillKind::Purchase, BillKind::Sale}) {
        for (const bool burst : {true, false}) {
            SCOPED_TRACE(std::string(kind == BillKind::Sale ? "sale, " : "purchase, ") + (burst ? "one burst" : "key by key"));
            ++number;
            startModalWatchdog(); // each bill watched anew
            messages->push(MsgAnswer::No); // "Print Voucher?"
            fromMainWindow(kind, [&](frmBill* f) {
                ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
                key(Qt::Key_A, Qt::ControlModifier);
                type(QString::number(number));
                key(Qt::Key_Return);
                key(Qt::Key_Return); // the date
                type(kind == BillKind::Sale ? QStringLiteral("Anil") : QStringLiteral("Gupt"));
                key(Qt::Key_Return);
                key(Qt::Key_Return); // the account; the item number cell
                ASSERT_EQ(focusName(), QStringLiteral("Text1"));
                // As the window system hands keys over: each to the window
                // that has the keyboard when it is delivered.
                const auto send = [](const std::pair<int, QString>& k) {
                    QWidget* to = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : QApplication::focusWidget()->window();
                    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                        qt_handleKeyEvent(to->windowHandle(), type, k.first, Qt::NoModifier, k.second);
                };
                if (burst) {
                    for (const auto& k : keys)
                        send(k);
                } else {
                    // One key at a time from the event loop, the window's
                    // work for the one before done (a window it opened up).
                    qsizetype at = 0;
                    QTimer pace;
                    QObject::connect(&pace, &QTimer::timeout, [&] {
                        if (at < keys.size()) {
                            send(keys[at++]);
                        }
                    });
                    pace.start(10);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return at == keys.size(); }, kWaitLimitMs));
                }
                QTest::qWaitFor([&] { return focusName() == u"Text1" && f->controller().CurRow() == 20; },
                                kWaitLimitMs);
                const BillGrid& g = f->controller().grid();
                ASSERT_GE(g.rows(), int(lines.size()));
                for (int r = 0; r < int(lines.size()); ++r) {
                    SCOPED_TRACE(r);
                    EXPECT_EQ(g.cell(r, BillCol::Name), QString::fromLatin1(lines[size_t(r)].name));
                    EXPECT_EQ(g.cell(r, BillCol::Quantity), lines[size_t(r)].quantity);
                    EXPECT_EQ(g.cell(r, BillCol::Rate), lines[size_t(r)].rate);
                }
                ASSERT_EQ(focusName(), QStringLiteral("Text1"));
                EXPECT_EQ(f->controller().CurRow(), 20);
                screenshot(f, QStringLiteral("road-twenty-lines-%1").arg(number));
                // The items end; no bill tax; the narration; Save.
                key(Qt::Key_Return);
                ASSERT_EQ(focusName(), QStringLiteral("List1"));
                key(Qt::Key_Escape);
                key(Qt::Key_Escape);
                ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
                type(QStringLiteral("Twenty lines"));
                key(Qt::Key_Return);
                ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
                key(Qt::Key_Return);
                EXPECT_EQ(window->statusPanel(1), Traits(kind).addedText());
                key(Qt::Key_X, Qt::AltModifier);
            });
            const int tId = storedBill(kind, number);
            ASSERT_GT(tId, 0);
            QStringList expected;
            Currency total;
            for (int i = 0; i < int(lines.size()); ++i) {
                const Line& l = lines[size_t(i)];
                const Currency rate = *Currency::parse(l.rate);
                const Currency amount = rate * l.quantity.toInt();
                total += amount;
                expected << QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(i + 1)
                                .arg(l.item)
                                .arg(l.quantity, QString::number(rate.raw()), QString::number(amount.raw()));
            }
            const QString table = Traits(kind).goodsOut ? QStringLiteral("Consumption") : QStringLiteral("Production");
            EXPECT_EQ(rows(QStringLiteral("SELECT SN, Item_No, Quantity, Rate, Amount FROM %1 WHERE T_ID = ? ORDER BY SN").arg(table),
                           tId),
                      expected);
            EXPECT_EQ(rows(QStringLiteral("SELECT Amount FROM Voucher WHERE T_ID = ?"), tId),
                      QStringList{QString::number(total.raw())});
        }
    }
}

// A stored sale opened from its number, changed and saved: one document,
// the changed one, under a new transaction.
TEST_F(BillRoad, AStoredSaleOpensChangesAndReplacesItself)
{
    AvailableItemsAnswered available;
    messages->push(MsgAnswer::No); // no print
    fromMainWindow(BillKind::Sale, [&](frmBill* f) {
        enterBill(f, QStringLiteral("Anil Traders"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_X, Qt::AltModifier);
    });
    const int stored = storedBill(BillKind::Sale, 501);
    ASSERT_GT(stored, 0);

    bool opened = false;
    whenModal<frmBill>([&](frmBill* f) {
        opened = true;
        shownForm = f;
        settle();
        EXPECT_TRUE(f->FlagModify);
        EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QStringLiteral("501"));
        EXPECT_EQ(w<QComboBox>("txtName")->currentText(), QStringLiteral("Anil Traders"));
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("462.50"));
        // Sugar at 42 instead of 40.
        clickCell(2, BillCol::Rate);
        cell("40", "42");
        cell("126.00");
        ASSERT_EQ(focusName(), QStringLiteral("List2"));
        key(Qt::Key_Escape);
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("468.50"));
        // Out of the grid to the narration, then Save.
        key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
        Messages::clearLog();
        key(Qt::Key_Return);
        EXPECT_TRUE(messages->texts().isEmpty()) << "a change is neither offered for printing nor announced";
    });
    EXPECT_TRUE(ShowTransactionForEdit(nullptr, stored));
    EXPECT_TRUE(opened);
    EXPECT_EQ(db().scalar(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")).toInt(), 1);
    EXPECT_EQ(rowsOfDocumentCount(stored), 0);
    const int now = storedBill(BillKind::Sale, 501);
    ASSERT_GT(now, stored);
    EXPECT_EQ(rows(QStringLiteral("SELECT Rate, Amount FROM Consumption WHERE T_ID = ? AND SN = 2"), now),
              QStringList{QStringLiteral("420000|1260000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Amount, VNo FROM Voucher WHERE T_ID = ?"), now),
              QStringList{QStringLiteral("4685000|501")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Tax WHERE T_ID = ?"), now), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM OtherTax WHERE T_ID = ?"), now), QStringList{QStringLiteral("1")});
}

// The shopkeeper's case by keys: a stored sale of 10 bags opened for change,
// its quantity made 12 and saved at once; every percentage tax is stored at
// its rate on the new amounts, to the paisa (it once kept the old ones).
TEST_F(BillRoad, AChangedQuantityStoresItsTaxesOnTheNewAmounts)
{
    TaxTypeFields f;
    f.name = QStringLiteral("Cash Discount");
    f.value = 2;
    f.add = false;
    const int discountId = modTax::AddTaxType(f);
    f.name = QStringLiteral("Market Fee");
    f.value = 1;
    f.add = true;
    const int feeId = modTax::AddTaxType(f);
    ASSERT_GT(feeId, 0);
    DataEnv().closeAllRecordsets();
    const struct {
        const char* what;
        bool vat;        // a 5% VAT under the bags changed
        const char* vatWas, *vatDue;
        const char* discountWas, *discountDue, *feeWas, *feeDue;
    } cases[] = {
        // 10 bags at 3,360 and 25 Kg of sugar at 3,945: 132,225.00, then 138,945.00.
        {"the shopkeeper's sale", false, "", "", "-2644.50", "-2778.90", "1322.25", "1389.45"},
        {"with VAT on the bags", true, "1680.00", "2016.00", "-2678.10", "-2819.22", "1339.05", "1409.61"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BillDocument b(BillKind::Sale);
        b.header.billNumber = QStringLiteral("77");
        b.header.date = b.header.interestDate = QDate(2026, 5, 4);
        b.header.party = QStringLiteral("Anil Traders");
        b.header.account = QStringLiteral("Sales A/c");
        std::vector<BillRow> bill(1);
        const auto row = [](int kind, std::initializer_list<const char*> cells) {
            BillRow r;
            r.kind = kind;
            int i = 0;
            for (const char* t : cells)
                r.cells[size_t(i++)] = QString::fromLatin1(t);
            return r;
        };
        bill[0] = row(ItemLine, {"", "Basmati Rice", "10", "Bag", "", "", "", "3360", "33600.00"});
        bill[0].cells[BillCol::ItemNo] = QString::number(rice);
        if (c.vat)
            bill.push_back(row(ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", c.vatWas}));
        BillRow sugarLine = row(ItemLine, {"", "Sugar", "25", "Kg", "", "", "", "3945", "98625.00"});
        sugarLine.cells[BillCol::ItemNo] = QString::number(sugar);
        bill.push_back(sugarLine);
        bill.push_back(row(BillTaxLine, {"", "", "", "Cash Discount", "", "Subtract", "Percentage", "2", c.discountWas}));
        bill.push_back(row(BillTaxLine, {"", "", "", "Market Fee", "", "Add", "Percentage", "1", c.feeWas}));
        b.grid().setAllRows(bill);
        b.calculator().ComputeBillTotals();
        const BillSaveResult r = SaveBill(b);
        ASSERT_TRUE(r.saved()) << r.message.toStdString();

        bool opened = false;
        whenModal<frmBill>([&](frmBill* form) {
            opened = true;
            shownForm = form;
            settle();
            ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Return); // the date, the party, the account, the grid
            cell(QString::number(rice).toLatin1().constData()); // the same item
            cell("10", "12");
            ASSERT_EQ(focusName(), QStringLiteral("Combo1")); // the unit
            screenshot(form, QStringLiteral("bill-stored-sale-quantity-changed"));
            // Save at once, the tax lines never walked through.
            key(Qt::Key_Tab);
            ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
            key(Qt::Key_Return);
            ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
            key(Qt::Key_Return);
        });
        EXPECT_TRUE(ShowTransactionForEdit(nullptr, r.tId));
        EXPECT_TRUE(opened);
        const int now = storedBill(BillKind::Sale, 77);
        ASSERT_GT(now, r.tId) << "stored again under a new transaction";
        EXPECT_EQ(rows(QStringLiteral("SELECT Quantity, Amount FROM Consumption WHERE T_ID = ? AND SN = 1"), now),
                  QStringList{QStringLiteral("12|403200000")});
        const auto stored = [&](const char* table, int id) {
            const QStringList r = rows(QStringLiteral("SELECT Amount FROM %1 WHERE T_ID = ? AND ID = %2").arg(QLatin1String(table)).arg(id), now);
            return r.size() == 1 ? money(r[0]) : r.join(u';');
        };
        if (c.vat) {
            EXPECT_EQ(stored("Tax", vatId), QLatin1String(c.vatDue));
        }
        EXPECT_EQ(stored("OtherTax", discountId), QLatin1String(c.discountDue));
        EXPECT_EQ(stored("OtherTax", feeId), QLatin1String(c.feeDue));
        db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?)"), {now});
    }
}

// ------------------------------------------------------ opening by its id

TEST_F(BillRoad, AStoredDocumentOpensInTheFormOfItsType)
{
    // Documents of each type, bare: the forms report what they miss and open all the same.
    auto document = [&](int type) {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), type);
        EXPECT_TRUE(doc.ok());
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), Currency::fromRupees(10), 1));
        EXPECT_TRUE(modAccount::AddLedgerEntry(buyer, QString(), Currency::fromRupees(10), Currency(), doc.tid()));
        EXPECT_TRUE(modAccount::AddLedgerEntry(2, QString(), Currency(), Currency::fromRupees(10), doc.tid()));
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    };
    const struct {
        int type;
        const char* form; // "" for none
    } cases[] = {
        {TransTypeCode::Sale, "frmSale"},
        {TransTypeCode::Purchase, "frmPurchase"},
        {TransTypeCode::SaleReturn, "frmSaleReturn"},
        {TransTypeCode::PurchaseReturn, "frmPurchaseReturn"},
        {TransTypeCode::Receipt, "frmVoucher"},
        {TransTypeCode::CreditNote, "frmVoucher"},
        {TransTypeCode::SaleVoucher, "frmVoucher"},
        {TransTypeCode::PurchaseReturnVoucher, "frmVoucher"},
        {TransTypeCode::Production, ""},
        {TransTypeCode::Consumption, ""},
        {TransTypeCode::NewLedger, ""},
        {TransTypeCode::OpeningStock, ""},
        {TransTypeCode::Quotation, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        const int tId = document(k.type);
        ModalSpy spy;
        Messages::clearLog();
        EXPECT_TRUE(ShowTransactionForEdit(nullptr, tId));
        EXPECT_EQ(spy.opened, *k.form ? QStringList{QString::fromLatin1(k.form)} : QStringList{});
        EXPECT_EQ(rowsOfDocumentCount(tId), 4) << "closing the form changes nothing";
    }
    // A transaction that is gone: nothing, and true.
    ModalSpy spy;
    EXPECT_TRUE(ShowTransactionForEdit(nullptr, 9999));
    EXPECT_TRUE(spy.opened.isEmpty());
    // Reached through the window openers by its name, with the id.
    const int sale = document(TransTypeCode::Sale);
    EXPECT_TRUE(OpenWindow(Window::ShowTransactionForEdit, nullptr, sale));
    EXPECT_EQ(spy.opened, QStringList{QStringLiteral("frmSale")});
}

TEST_F(BillRoad, ALockedOrUntestableDocumentIsRefused)
{
    auto sale = [&](int item) {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        EXPECT_TRUE(doc.ok());
        EXPECT_TRUE(modAccount::AddVoucherRow(QString(), doc.tid(), Currency::fromRupees(10), 1));
        EXPECT_TRUE(modAccount::AddLedgerEntry(buyer, QString(), Currency::fromRupees(10), Currency(), doc.tid()));
        EXPECT_TRUE(modInventory::AddConsumptionLine(item, QStringLiteral("Kg"), {}, doc.tid(), Currency::fromRupees(10), 1,
                                                     Currency::fromRupees(10), 0, 0, 1));
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    };
    const int bySugar = sale(sugar);
    const int byOil = sale(oil);
    ModalSpy spy;
    sql(QStringLiteral("UPDATE Item SET Locked = 1 WHERE Item_No = ?"), {oil});
    Messages::clearLog();
    EXPECT_FALSE(ShowTransactionForEdit(nullptr, byOil));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Either Ledger or Item is Locked.")});
    sql(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {buyer});
    Messages::clearLog();
    EXPECT_FALSE(ShowTransactionForEdit(nullptr, bySugar));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Either Ledger or Item is Locked.")});
    // A lock test that cannot be made refuses too, saying why.
    sql(QStringLiteral("UPDATE Ledger SET Locked = 0"));
    sql(QStringLiteral("ALTER TABLE Item RENAME TO ItemGone"));
    DataEnv().closeAllRecordsets();
    Messages::clearLog();
    EXPECT_FALSE(ShowTransactionForEdit(nullptr, bySugar));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("Item"))) << messages->texts()[0].toStdString();
    sql(QStringLiteral("ALTER TABLE ItemGone RENAME TO Item"));
    EXPECT_TRUE(spy.opened.isEmpty());
}

// The sale's rate: its hint while the rate is typed, and F11 for the price
// the party paid last time.
TEST_F(BillRoad, F11OnASalesRateProposesThePartysLastPrice)
{
    AvailableItemsAnswered available;
    messages->push(MsgAnswer::No); // no print
    fromMainWindow(BillKind::Sale, [&](frmBill* f) {
        enterBill(f, QStringLiteral("Anil Traders"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_X, Qt::AltModifier);
    });
    fromMainWindow(BillKind::Sale, [&](frmBill*) {
        EXPECT_EQ(w<QLabel>("lblHint")->text(), QStringLiteral("Note:"));
        pick(w<QComboBox>("txtName"), QStringLiteral("Anil Traders"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the grid
        cell("", "2");       // sugar, sold at 40 last time
        cell("", "1");
        comboTo(QStringLiteral("Kg"));
        cell(""); // free
        comboTo(QString());
        EXPECT_EQ(w<QLabel>("lblHint")->text(), QStringLiteral("Press F11 for Last Sale Price"));
        auto* text1 = w<QLineEdit>("Text1");
        text1->clear();
        key(Qt::Key_F11);
        EXPECT_EQ(text1->text(), QStringLiteral("40.00"));
        key(Qt::Key_Return);
        EXPECT_EQ(w<QLabel>("lblHint")->text(), QString());
        EXPECT_EQ(text1->text(), QStringLiteral("40.00")) << "the amount's editor";
        key(Qt::Key_X, Qt::AltModifier);
    });
}

// A line's unit is changed by keys after the line was entered, on the
// purchase as on the sale: back up to the line, Enter along it to its unit,
// the unit's first letter, Enter; the stored line is in the unit chosen.
TEST_F(BillRoad, AnEnteredLinesUnitIsChangedByKeys)
{
    AvailableItemsAnswered available;
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase}) {
        const BillKindTraits& t = Traits(kind);
        SCOPED_TRACE(t.caption);
        messages->push(MsgAnswer::No); // no print
        fromMainWindow(kind, [&](frmBill* f) {
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("611"));
            key(Qt::Key_Return);
            while (focusName() != QLatin1String("txtName"))
                key(Qt::Key_Return);
            type(t.saleTypes ? QStringLiteral("Anil") : QStringLiteral("Gupt"));
            key(Qt::Key_Return);
            key(Qt::Key_Return); // the account; the grid
            // Rice by its number, 2 in the unit the line proposes (Bag), at 10.
            cell("", "1");
            cell("", "2");
            ASSERT_EQ(focusName(), QStringLiteral("Combo1"));
            EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), QStringLiteral("Bag"));
            key(Qt::Key_Return);
            if (kind != BillKind::Sale)
                cell(""); // the description is typed on a purchase
            cell("");
            comboTo(QString());
            cell("10");
            cell("20.00");
            ASSERT_EQ(focusName(), QStringLiteral("List2"));
            key(Qt::Key_Escape); // no tax on it
            ASSERT_EQ(f->controller().CurRow(), 1);
            // Back to the line, along it to its unit, Kg by its first letter.
            key(Qt::Key_Up);
            ASSERT_EQ(f->controller().CurRow(), 0);
            cell("1");
            cell("2");
            ASSERT_EQ(focusName(), QStringLiteral("Combo1"));
            EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), QStringLiteral("Bag"));
            type(QStringLiteral("K"));
            key(Qt::Key_Return);
            EXPECT_EQ(f->controller().grid().cell(0, BillCol::Unit), QStringLiteral("Kg"));
            // Out of the grid to the narration, then Save.
            key(Qt::Key_Tab);
            ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
            key(Qt::Key_Return);
            ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
            key(Qt::Key_Return);
            key(Qt::Key_X, Qt::AltModifier);
        });
        const int tId = storedBill(kind, 611);
        ASSERT_GT(tId, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Unit, Quantity, PQuantity, Amount FROM %1 WHERE T_ID = ?")
                           .arg(t.goodsOut ? QStringLiteral("Consumption") : QStringLiteral("Production")),
                       tId),
                  QStringList{QStringLiteral("%1|Kg|2|2|200000").arg(rice)});
    }
}
