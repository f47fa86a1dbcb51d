// Connects the page to pemdash through the web channel; the program's object is
// "pemdash" (pageReady, openInbox, closeView).
"use strict";

window.addEventListener("DOMContentLoaded", function () {
    if (typeof qt === "undefined" || !qt.webChannelTransport)
        return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var program = channel.objects.pemdash;
        var inbox = document.getElementById("buttonInbox");
        inbox.disabled = false;
        inbox.addEventListener("click", function () { program.openInbox(); });
        program.pageReady(document.title);
    });
});
