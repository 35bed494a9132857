/*
 * Checks that ScriptedMessages answers MessageService confirms from its queue, records each text
 * shown, and restores the previous service instance when it goes out of scope.
 */
#include "ScriptedMessages.h"

#include <QtTest>

class TestMessageService : public QObject
{
    Q_OBJECT
private slots:
    void scriptedServiceAnswersAndRestores()
    {
        MessageService* before = MessageService::instance();
        {
            ScriptedMessages messages;
            messages.queueConfirm(true);
            QVERIFY(MessageService::instance()->show(MessageService::Confirm, "Ya?"));
            // Once the single queued answer is used up, the next confirm returns false.
            QVERIFY(!MessageService::instance()->show(MessageService::Confirm, "Lagi?"));
            QCOMPARE(messages.texts(), QStringList({"Ya?", "Lagi?"}));
        }
        QCOMPARE(MessageService::instance(), before);
    }
};

QTEST_GUILESS_MAIN(TestMessageService)
#include "tst_messageservice.moc"
