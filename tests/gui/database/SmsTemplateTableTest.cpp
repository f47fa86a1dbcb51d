// The message templates and the signature row.
#include "DbFixture.h"
#include "OvSmsTemplateDbAccessor.h"
#include "OvSmsTemplateRecord.h"

namespace {

using ovtest::DbTest;

// Stores message templates and the signature through their two accessors and checks that quotes,
// semicolons and line breaks come back as given. Both tables start empty and number their rows
// from 1; a record learns its ID from InsertItem(), and later updates and reads name the row by
// that ID.
TEST_F(DbTest, SmsTemplateAndSignTablesKeepTextAsGiven)
{
    OvSmsTemplateDbAccessor templates(dbName());
    OvSmsSignDbAccessor signs(dbName());
    EXPECT_TRUE(templates.CheckTableExist());
    EXPECT_TRUE(signs.CheckTableExist());
    // Pins the exact text of the table definition, so a changed column name, type or order shows
    // up here.
    EXPECT_EQ(raw("select sql from sqlite_master where name='SmsSign'").value(0),
              QStringList({"CREATE TABLE SmsSign (ID integer primary key, Content varchar,Enable varchar)"}));
    EXPECT_TRUE(templates.LoadAllItem().isEmpty());
    EXPECT_TRUE(signs.LoadAllItem().isEmpty());

    OvSmsTemplateRecord first, second;
    first.setContent("I'm on my way");
    second.setContent("Call me; it's \"urgent\"\nthanks");
    ASSERT_TRUE(templates.InsertItem(first) && templates.InsertItem(second));
    EXPECT_EQ(first.getID(), 1);
    EXPECT_EQ(second.getID(), 2);
    EXPECT_EQ(raw("select ID, Content from SmsTemplate order by ID"),
              (QList<QStringList>{{"1", "I'm on my way"}, {"2", "Call me; it's \"urgent\"\nthanks"}}));
    first.setContent("Don't wait for me");
    ASSERT_TRUE(templates.UpdateItem(1, first));
    EXPECT_EQ(own<OvSmsTemplateRecord>(templates.GetItem(1))->getContent(), "Don't wait for me");

    OvSmsSignRecord sign;
    // The list holds the content first and the enable flag second, in the order of the table
    // columns after the ID.
    sign.setSmsRecord({"-- Ann's phone", "1"});
    ASSERT_TRUE(signs.InsertItem(sign));
    EXPECT_EQ(sign.getID(), 1) << "the signature is row 1";
    sign.setSmsRecord({"-- O'Brien", "0"});
    ASSERT_TRUE(signs.UpdateItem(1, sign));
    auto back = own<OvSmsSignRecord>(signs.GetItem(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getContent(), "-- O'Brien");
    EXPECT_EQ(back->getSmsSignEnable(), "0");

    EXPECT_EQ(OvSmsTemplateDbAccessor::GetFieldName(1), "Content");
    // Position 0 is the ID, so a template row ends at 1 and a signature row at 2.
    EXPECT_EQ(OvSmsTemplateDbAccessor::GetFieldName(2), "");
    EXPECT_EQ(OvSmsSignDbAccessor::GetFieldName(2), "Enable");
    EXPECT_EQ(OvSmsSignDbAccessor::GetFieldName(3), "");
}

} // namespace
