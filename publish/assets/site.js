// The basket of a published shop site: kept in the visitor's browser, one
// storage entry per site, holding only order codes and quantities. Names and
// prices always come from the page, so a stored value can never change them.
(function () {
  "use strict";

  var MAX_QUANTITY = 999;

  // Used when the browser refuses storage (some private modes, blocked cookies),
  // so the basket still works within the page.
  var memoryBasket = Object.create(null);

  function storageKey() {
    return "webloom-basket:" + (document.body.dataset.site || "");
  }

  function browserStorage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  // Whatever is stored (an older page, another program, a hand edit) is read
  // defensively: only code -> whole quantity of at least one survives. A map
  // without prototype, so a code like "__proto__" is just a code.
  function cleanBasket(value) {
    var basket = Object.create(null);
    if (!value || typeof value !== "object" || Array.isArray(value)) {
      return basket;
    }
    Object.keys(value).forEach(function (code) {
      var quantity = value[code];
      if (Number.isInteger(quantity) && quantity >= 1) {
        basket[code] = Math.min(quantity, MAX_QUANTITY);
      }
    });
    return basket;
  }

  function readBasket() {
    var storage = browserStorage();
    if (!storage) {
      return cleanBasket(memoryBasket);
    }
    try {
      return cleanBasket(JSON.parse(storage.getItem(storageKey())));
    } catch (e) {
      return Object.create(null);
    }
  }

  function writeBasket(basket) {
    memoryBasket = basket;
    var storage = browserStorage();
    if (!storage) {
      return;
    }
    try {
      storage.setItem(storageKey(), JSON.stringify(basket));
    } catch (e) {
      // Full or refused: the memory copy carries on for this page.
    }
  }

  // A typed quantity: digits only, kept within 1..999; anything else is null.
  function parseQuantity(text) {
    var digits = String(text).trim();
    if (!/^[0-9]+$/.test(digits)) {
      return null;
    }
    return Math.min(Math.max(parseInt(digits, 10), 1), MAX_QUANTITY);
  }

  function formatPence(pence) {
    var rest = pence % 100;
    return "\u00a3" + Math.floor(pence / 100) + "." + (rest < 10 ? "0" : "") + rest;
  }

  function lineTotal(line) {
    return line.price * line.quantity;
  }

  function basketTotal(lines) {
    return lines.reduce(function (sum, line) {
      return sum + lineTotal(line);
    }, 0);
  }

  // The one place the order's wording is made: shown, copied, printed, mailed.
  function orderText(company, lines, lineEnd) {
    var text = ["Order for " + company, ""];
    lines.forEach(function (line) {
      text.push(
        line.code + ", " + line.name + ", " + line.quantity + " x " +
          formatPence(line.price) + " = " + formatPence(lineTotal(line))
      );
    });
    text.push("", "Total: " + formatPence(basketTotal(lines)));
    return text.join(lineEnd);
  }

  // Anything else could add headers or another address to the mail.
  function isPlainAddress(recipient) {
    return /^[^\s@?&#/:"]+@[^\s@?&#/:"]+$/.test(recipient);
  }

  function mailtoHref(recipient, company, text) {
    return (
      "mailto:" + recipient +
      "?subject=" + encodeURIComponent("Order for " + company) +
      "&body=" + encodeURIComponent(text)
    );
  }

  // The catalogue as the basket page carries it; malformed entries are skipped.
  function readProducts(section) {
    var data = section.querySelector("script.basket-products");
    var list;
    try {
      list = JSON.parse(data ? data.textContent : "[]");
    } catch (e) {
      return [];
    }
    if (!Array.isArray(list)) {
      return [];
    }
    var seen = Object.create(null);
    return list.filter(function (p) {
      var valid =
        p && typeof p.code === "string" && p.code !== "" && !seen[p.code] &&
        typeof p.name === "string" && Number.isInteger(p.price) && p.price >= 0;
      if (valid) {
        seen[p.code] = true;
      }
      return valid;
    });
  }

  function setUpCatalogue(section) {
    var cards = Array.prototype.slice.call(section.querySelectorAll(".product[data-code]"));

    function showCount(card, quantity) {
      var added = card.querySelector(".added");
      if (added) {
        added.textContent = quantity ? "In your basket: " + quantity : "";
      }
    }

    function refresh() {
      var basket = readBasket();
      cards.forEach(function (card) {
        showCount(card, basket[card.dataset.code]);
      });
    }

    section.addEventListener("click", function (event) {
      var button = event.target.closest(".add-to-basket");
      var card = button && button.closest(".product[data-code]");
      if (!card || !section.contains(card)) {
        return;
      }
      var code = card.dataset.code;
      var basket = readBasket();
      basket[code] = Math.min((basket[code] || 0) + 1, MAX_QUANTITY);
      writeBasket(basket);
      showCount(card, basket[code]);
    });

    refresh();
    return refresh;
  }

  function setUpBasket(section) {
    var products = readProducts(section);
    var company = section.dataset.company || "";
    var recipient = section.dataset.recipient || "";
    var empty = section.querySelector(".basket-empty");
    var table = section.querySelector(".basket-lines");
    var rows = table && table.tBodies[0];
    var total = section.querySelector(".basket-total");
    var actions = section.querySelector(".basket-actions");
    var send = section.querySelector(".send-order");
    var copy = section.querySelector(".copy-order");
    var print = section.querySelector(".print-order");
    var order = section.querySelector(".order-text");
    if (!empty || !rows || !total || !actions || !order) {
      return function () {};
    }

    // The column headings label the cells where a phone shows a line as a card.
    var labels = Array.prototype.map.call(table.querySelectorAll("thead th"), function (th) {
      return th.textContent.trim();
    });

    var status = document.createElement("p");
    status.className = "order-status";
    status.setAttribute("role", "status");
    status.setAttribute("aria-live", "polite");
    actions.appendChild(status);

    function currentLines() {
      var basket = readBasket();
      return products
        .filter(function (p) {
          return basket[p.code];
        })
        .map(function (p) {
          return { code: p.code, name: p.name, price: p.price, quantity: basket[p.code] };
        });
    }

    // Codes no longer in the catalogue go at the next change.
    function storeQuantity(code, quantity) {
      var stored = readBasket();
      var basket = Object.create(null);
      products.forEach(function (p) {
        if (stored[p.code]) {
          basket[p.code] = stored[p.code];
        }
      });
      if (quantity) {
        basket[code] = quantity;
      } else {
        delete basket[code];
      }
      writeBasket(basket);
    }

    function cell(className, column, content) {
      var td = document.createElement("td");
      td.className = className;
      if (column !== null && labels[column]) {
        td.dataset.label = labels[column];
      }
      if (typeof content === "string") {
        td.textContent = content;
      } else {
        td.appendChild(content);
      }
      return td;
    }

    function makeRow(line) {
      var row = document.createElement("tr");
      row.className = "basket-line";
      row.dataset.code = line.code;

      var quantity = document.createElement("input");
      quantity.type = "number";
      quantity.className = "quantity";
      quantity.min = "1";
      quantity.max = String(MAX_QUANTITY);
      quantity.setAttribute("inputmode", "numeric");
      quantity.setAttribute("aria-label", "Quantity of " + line.name);
      quantity.value = String(line.quantity);

      var remove = document.createElement("button");
      remove.type = "button";
      remove.className = "remove";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", "Remove " + line.name);

      row.appendChild(cell("line-code", 0, line.code));
      row.appendChild(cell("line-name", null, line.name));
      row.appendChild(cell("line-quantity", 2, quantity));
      row.appendChild(cell("unit-price", 3, formatPence(line.price)));
      row.appendChild(cell("line-total", 4, formatPence(lineTotal(line))));
      row.appendChild(cell("line-remove", null, remove));
      return row;
    }

    function showSummary(lines) {
      var isEmpty = lines.length === 0;
      empty.hidden = !isEmpty;
      table.hidden = isEmpty;
      total.hidden = isEmpty;
      actions.hidden = isEmpty;
      if (isEmpty) {
        order.hidden = true;
        status.textContent = "";
      }
      total.textContent = "Total: " + formatPence(basketTotal(lines));
      order.textContent = orderText(company, lines, "\n");
      if (send) {
        if (isPlainAddress(recipient)) {
          send.href = mailtoHref(recipient, company, orderText(company, lines, "\r\n"));
          send.hidden = false;
        } else {
          send.removeAttribute("href");
          send.hidden = true;
        }
      }
    }

    function rebuild() {
      var lines = currentLines();
      while (rows.firstChild) {
        rows.removeChild(rows.firstChild);
      }
      lines.forEach(function (line) {
        rows.appendChild(makeRow(line));
      });
      showSummary(lines);
    }

    function onQuantity(event) {
      var input = event.target;
      var row = input.closest && input.closest("tr.basket-line");
      if (!input.classList.contains("quantity") || !row) {
        return;
      }
      var code = row.dataset.code;
      var quantity = parseQuantity(input.value);
      if (quantity === null) {
        // Half-typed text is left alone while typing, and put right once done.
        if (event.type === "change") {
          var stored = readBasket()[code];
          if (stored) {
            input.value = String(stored);
          } else {
            rebuild();
          }
        }
        return;
      }
      // Above the most there is nothing left to type towards, so say so at once.
      if (event.type === "change" || quantity < Number(input.value)) {
        input.value = String(quantity);
      }
      storeQuantity(code, quantity);
      var lines = currentLines();
      lines.forEach(function (line) {
        if (line.code === code) {
          row.querySelector(".line-total").textContent = formatPence(lineTotal(line));
        }
      });
      showSummary(lines);
    }

    function onRemove(event) {
      var button = event.target.closest(".remove");
      var row = button && button.closest("tr.basket-line");
      if (!row || !rows.contains(row)) {
        return;
      }
      // Keep the keyboard where it was rather than dropping it at the page top.
      var neighbour = row.nextElementSibling || row.previousElementSibling;
      storeQuantity(row.dataset.code, 0);
      rows.removeChild(row);
      showSummary(currentLines());
      if (neighbour) {
        neighbour.querySelector(".remove").focus();
      } else {
        empty.setAttribute("tabindex", "-1");
        empty.focus();
      }
    }

    function say(text) {
      status.textContent = text;
    }

    function copyBySelection() {
      order.hidden = false;
      var range = document.createRange();
      range.selectNodeContents(order);
      var selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      var copied = false;
      try {
        copied = document.execCommand("copy");
      } catch (e) {
        copied = false;
      }
      say(copied ? "Order copied" : "The order is selected: copy it with your browser.");
    }

    rows.addEventListener("input", onQuantity);
    rows.addEventListener("change", onQuantity);
    rows.addEventListener("click", onRemove);

    if (copy) {
      copy.addEventListener("click", function () {
        var text = orderText(company, currentLines(), "\n");
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).then(function () {
            say("Order copied");
          }, copyBySelection);
        } else {
          copyBySelection();
        }
      });
    }

    if (print) {
      print.addEventListener("click", function () {
        order.hidden = false;
        window.print();
      });
    }

    rebuild();
    return rebuild;
  }

  function start() {
    var refreshers = [];
    var catalogue = document.querySelector("section.catalogue");
    var basket = document.querySelector("section.basket");
    if (catalogue) {
      refreshers.push(setUpCatalogue(catalogue));
    }
    if (basket) {
      refreshers.push(setUpBasket(basket));
    }
    function refreshAll() {
      refreshers.forEach(function (refresh) {
        refresh();
      });
    }
    // Another tab changed the basket (a null key means storage was cleared).
    window.addEventListener("storage", function (event) {
      if (event.key === null || event.key === storageKey()) {
        refreshAll();
      }
    });
    // Back and forward can show a page kept from before the basket changed.
    window.addEventListener("pageshow", function (event) {
      if (event.persisted) {
        refreshAll();
      }
    });
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
