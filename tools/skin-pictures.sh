#!/usr/bin/env bash
# Renders the skin pictures that forms name as PNG (or ICO) files from their SVG
# sources beside them in Develop/Resources/Skin/.
#
#   tools/skin-pictures.sh [--build-dir DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
if [ "${1:-}" = "--build-dir" ]; then build="$(realpath -m "$2")"; fi
skin="$here/Develop/Resources/Skin"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_BENCH=OFF
fi
cmake --build "$build" -j4 --target pem-svg-to-png

# The R19K main window's pictures (same name, .svg source), and the window icon.
pairs=()
for name in main_bg main_extention_bg main_menuDown_Enable main_menuDown_Hover main_menuUp_Enable \
            main_menuUp_Hover main_signal1 main_signal2 main_signal3 main_signal4 main_signal5 main_signal6 \
            main_AirplaneMode icon_R progress_background progress_head progress_tail progress_bar; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
# The call history's filter tabs and their strip, its hover toolbar, the call-type marks
# and the portrait of a caller who is no contact.
for name in callRecordAll callRecordAll_on CallRecordReceived CallRecordReceived_on callRecordDialed \
            callRecordDialed_on callRecordMissed callRecordMissed_on settab_4_01 settab_4_02 settab_4_03 \
            settab_4_04 call_Enable call_Hover message_sms_Enable message_sms_Hover icon_message_contacts_Enable \
            icon_message_contacts_Hover icon_message_delete_Enable icon_message_delete_Hover ic_call_incoming \
            ic_call_outgoing ic_call_missed photo_0; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
pairs+=("$skin/logo.svg" "$skin/widgets.ico")
# The hover toolbars of the SMS lists (drawn from the icon set in its three colours).
for name in message_delete_Enable message_delete_Hover messagecopynormal messagecopyhover messagecopyDisable \
            messageviewnormal messageviewhover messagedeletenormal messagedelehover messagecontactsnormal \
            messagecontactshover chatnormal chathover icon_message_forward_Enable icon_message_forward_Disable \
            icon_message_forward_Hover icon_message_delete_Enable icon_message_delete_Disable icon_message_delete_Hover \
            call_Disable icon_message_contacts_Disable; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
# The phonebook pages' pictures: the crop placeholder, the hover toolbars' buttons and
# the group icon.
for name in Contacts_portrait_loading messagedeletenormal messagedelehover contacteditnormal contactedithover \
            contactviewnormal contactviewhover message_sms_Enable message_sms_Disable message_sms_Hover \
            group_edit_Enable group_edit_Disable group_edit_Hover group_delete_Enable group_delete_Disable \
            group_delete_Hover pb_tab_group_on icon_contact_check_Enable icon_contact_check_Hover \
            icon_message_edit_Enable icon_message_edit_Hover; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
# The R19K settings page's tab strip and tab buttons, and the APN list's hover toolbar.
for name in settab_5_01 settab_5_02 settab_5_03 settab_5_04 settab_5_05 lianjie lianjie_on SetSecurity \
            SetSecurity_on SetNetWork SetNetWork_on SetSystem SetSystem_on UpdatesSettings UpdatesSettings_on \
            icon_apn_setDefault_Enable icon_apn_setDefault_Disable icon_apn_setDefault_Hover icon_apn_edit_Enable \
            icon_apn_edit_Disable icon_apn_edit_Hover icon_apn_delete_Enable icon_apn_delete_Disable \
            icon_apn_delete_Hover icon_apn_view_Enable icon_apn_view_Hover; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
# The R19K dial pad's mute buttons: earpiece and microphone, muted or not, enabled or not.
for name in ear_voice ear_voice_disabled ear_voice_silent ear_voice_silent_disabled mic_voice mic_voice_disabled \
            mic_voice_silent mic_voice_silent_disabled; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
QT_QPA_PLATFORM=offscreen "$build/Develop/Form/pem-svg-to-png" "${pairs[@]}"
