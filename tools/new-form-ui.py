#!/usr/bin/env python3
"""Gives a form its first .ui file, its UiFileConfig entry and its English wordings.

    tools/new-form-ui.py <ObjectName> page|popup "<Title>" "<One line on what it does>" [child suffix]

Writes Develop/Resources/UiFile/<ObjectName>.ui in the program's look (see
Develop/Resources/README.md), adds <config id="<ObjectName>" value="<ObjectName>.ui"/> to
section UiFileConfig of Config/OvConfig.xml and the ids <ObjectName>_labelTitle_Str,
<ObjectName>_labelIntro_Str (and _pushButtonClose_Tip for a pop-up) to
Language/English.xml. Existing files and ids are left alone. The child suffix keeps the
children of a form whose object name starts with another form's name (ConnectForm and
ConnectFormModule) apart, since wording ids apply by plain prefix.
"""
import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Develop", "Resources")


def prop(name, body, dynamic=False):
    stdset = ' stdset="0"' if dynamic else ""
    return f'<property name="{name}"{stdset}>{body}</property>'


def role(value):
    return prop("role", f"<string>{value}</string>", dynamic=True)


def margins(left, top, right, bottom):
    return "".join(prop(k, f"<number>{v}</number>") for k, v in
                   (("leftMargin", left), ("topMargin", top), ("rightMargin", right), ("bottomMargin", bottom)))


def fixed(w, h):
    return (prop("minimumSize", f"<size><width>{w}</width><height>{h}</height></size>") +
            prop("maximumSize", f"<size><width>{w}</width><height>{h}</height></size>"))


def spacer(name, vertical=True):
    orientation = "Qt::Vertical" if vertical else "Qt::Horizontal"
    return (f'<item><spacer name="{name}">{prop("orientation", f"<enum>{orientation}</enum>")}'
            f'{prop("sizeHint", "<size><width>0</width><height>0</height></size>")}</spacer></item>')


def label(name, role_name, wrap=False):
    extra = prop("wordWrap", "<bool>true</bool>") if wrap else ""
    return f'<item><widget class="QLabel" name="{name}">{role(role_name)}{extra}</widget></item>'


def page_ui(name, s):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{name}</class>
 <widget class="QWidget" name="widgetRoot{s}">
  {prop("geometry", "<rect><x>0</x><y>0</y><width>640</width><height>420</height></rect>")}
  {prop("minimumSize", "<size><width>640</width><height>420</height></size>")}
  {role("page")}
  <layout class="QVBoxLayout" name="layoutRoot{s}">
   {prop("spacing", "<number>12</number>")}{margins(24, 20, 24, 24)}
   {label("labelTitle" + s, "pagetitle")}
   <item>
    <widget class="QFrame" name="frameContent{s}">
     {role("card")}
     <layout class="QVBoxLayout" name="layoutContent{s}">
      {prop("spacing", "<number>8</number>")}{margins(20, 20, 20, 20)}
      {label("labelIntro" + s, "hint", wrap=True)}
      {spacer("spacerContent" + s)}
     </layout>
    </widget>
   </item>
  </layout>
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def popup_ui(name, s):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{name}</class>
 <widget class="QWidget" name="widgetRoot{s}">
  {prop("geometry", "<rect><x>0</x><y>0</y><width>400</width><height>200</height></rect>")}
  {prop("minimumSize", "<size><width>400</width><height>160</height></size>")}
  {role("root")}
  <layout class="QVBoxLayout" name="layoutRoot{s}">
   {prop("spacing", "<number>0</number>")}{margins(0, 0, 0, 0)}
   <item>
    <widget class="QFrame" name="framePopup{s}">
     {role("popup")}
     <layout class="QVBoxLayout" name="layoutPopup{s}">
      {prop("spacing", "<number>0</number>")}{margins(0, 0, 0, 0)}
      <item>
       <widget class="QWidget" name="widgetTitleBar{s}">
        {role("titlebar")}
        <layout class="QHBoxLayout" name="layoutTitleBar{s}">
         {prop("spacing", "<number>8</number>")}{margins(16, 8, 8, 8)}
         <item><widget class="QLabel" name="labelLogo{s}">{role("logo")}{fixed(20, 20)}</widget></item>
         {label("labelTitle" + s, "title")}
         {spacer("spacerTitleBar" + s, vertical=False)}
         <item><widget class="QPushButton" name="pushButtonClose{s}">{role("close")}{fixed(28, 28)}</widget></item>
        </layout>
       </widget>
      </item>
      <item>
       <widget class="QWidget" name="widgetBody{s}">
        <layout class="QVBoxLayout" name="layoutBody{s}">
         {prop("spacing", "<number>8</number>")}{margins(20, 16, 20, 20)}
         {label("labelIntro" + s, "hint", wrap=True)}
         {spacer("spacerBody" + s)}
        </layout>
       </widget>
      </item>
     </layout>
    </widget>
   </item>
  </layout>
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def insert_before(path, closing, line, marker):
    text = open(path, encoding="utf-8").read()
    if marker in text:
        return
    text = text.replace(closing, line + "\n" + closing, 1)
    open(path, "w", encoding="utf-8").write(text)


def register(name, wordings):
    config = os.path.join(ROOT, "Config", "OvConfig.xml")
    text = open(config, encoding="utf-8").read()
    if "<UiFileConfig>" not in text:
        text = text.replace("</OvConfiguration>", "  <UiFileConfig>\n  </UiFileConfig>\n</OvConfiguration>")
        open(config, "w", encoding="utf-8").write(text)
    insert_before(config, "  </UiFileConfig>", f'    <config id="{name}" value="{name}.ui"/>', f'id="{name}"')
    language = os.path.join(ROOT, "Language", "English.xml")
    for wid, text in wordings:
        insert_before(language, "  </wordings>", f'    <wording id="{wid}" text="{escape(text, {chr(34): "&quot;"})}"/>',
                      f'id="{wid}"')


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    name, kind, title, intro = argv[1:5]
    s = argv[5] if len(argv) > 5 else ""
    ui = os.path.join(ROOT, "UiFile", name + ".ui")
    if not os.path.exists(ui):
        open(ui, "w", encoding="utf-8").write(page_ui(name, s) if kind == "page" else popup_ui(name, s))
    wordings = [(f"{name}_labelTitle{s}_Str", title), (f"{name}_labelIntro{s}_Str", intro)]
    if kind != "page":
        wordings.append((f"{name}_pushButtonClose{s}_Tip", "Close"))
    register(name, wordings)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
