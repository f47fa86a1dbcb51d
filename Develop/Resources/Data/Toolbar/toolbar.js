// Each button names a page of the program; the window opens it (sendLink).
"use strict";

window.addEventListener("DOMContentLoaded", function () {
    document.querySelectorAll("button[data-link]").forEach(function (button) {
        button.addEventListener("click", function () {
            if (window.OvFormMain_Quenta)
                window.OvFormMain_Quenta.sendLink(button.dataset.link);
        });
    });
});
