// The results of a grade: a row per file as it is graded, sortable by name
// (the core's path order) and by points, each case's 合格 or 不合格 with its
// reason on demand; then the per-case summary, the similar-file groups and
// the files skipped. Rows that arrive between two frames are drawn together.

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export function createResults({ table, summary, summaryText, similar, skipped, skippedHeading, onOpen }) {
  const head = table.tHead.rows[0];
  const body = table.tBodies[0];
  let rows = []; // {index, row, tr}
  let pending = [];
  let frame = null;
  let sort = { key: "path", descending: false };
  let sortButtons = {};
  let drawnListeners = [];

  function sortHeader(key, text) {
    const th = element("th", { scope: "col" });
    const button = element("button", { type: "button", textContent: text });
    button.addEventListener("click", () => {
      sort = { key, descending: sort.key === key ? !sort.descending : key === "points" };
      applySort();
    });
    th.append(button);
    sortButtons[key] = th;
    return th;
  }

  function showSortState() {
    for (const [key, th] of Object.entries(sortButtons)) {
      if (key === sort.key) th.setAttribute("aria-sort", sort.descending ? "descending" : "ascending");
      else th.removeAttribute("aria-sort");
    }
  }

  // The table's columns for an assignment's cases.
  function begin(view) {
    cancelAnimationFrame(frame);
    frame = null;
    pending = [];
    rows = [];
    body.replaceChildren();
    sortButtons = {};
    const maxPoints = view.cases.length;
    head.replaceChildren(sortHeader("path", "ファイル"), sortHeader("points", "得点"),
      element("th", { scope: "col", textContent: "合格ケース" }),
      ...view.cases.map((entry) => element("th", { scope: "col", textContent: entry.name })));
    head.dataset.cases = String(maxPoints);
    table.style.width = `${27 + 7 * view.cases.length}em`;
    showSortState();
    summary.tBodies[0].replaceChildren();
    summaryText.textContent = "";
    similar.replaceChildren();
    skipped.replaceChildren();
    skippedHeading.hidden = true;
  }

  function fileButton(path) {
    const button = element("button", { type: "button", className: "filename", textContent: path });
    button.addEventListener("click", () => onOpen(path));
    return button;
  }

  function caseCell(entry) {
    if (entry.pass) return element("td", {}, [element("span", { className: "pass", textContent: entry.verdict })]);
    return element("td", {}, [element("details", {}, [
      element("summary", { textContent: entry.verdict }), element("div", { textContent: entry.hintedReason }),
    ])]);
  }

  function rowElement({ row }) {
    const tr = element("tr", { className: row.outcome === "unreadable" ? "unreadable" : "" });
    tr.dataset.path = row.path;
    tr.append(element("td", {}, [fileButton(row.path)]),
      element("td", { className: "number", textContent: `${row.points}/${row.maxPoints}` }),
      element("td", { className: "number", textContent: `${row.passed}/${row.cases.length}` }));
    if (row.problem) {
      tr.append(element("td", { colSpan: Math.max(1, row.cases.length), className: "reason", textContent: row.problem }));
    } else {
      tr.append(...row.cases.map(caseCell));
    }
    return tr;
  }

  function compare(a, b) {
    const byPath = a.index - b.index;
    if (sort.key === "points") {
      const byPoints = a.row.points - b.row.points || a.row.passed - b.row.passed;
      if (byPoints) return sort.descending ? -byPoints : byPoints;
      return byPath;
    }
    return sort.descending ? -byPath : byPath;
  }

  function applySort() {
    showSortState();
    const sorted = [...rows].sort(compare);
    const inOrder = sorted.every((r, k) => r === rows[k]);
    rows = sorted;
    if (!inOrder) body.append(...rows.map((r) => r.tr));
  }

  // The rows that came since the last frame, drawn together.
  function draw() {
    frame = null;
    const batch = pending.splice(0);
    for (const entry of batch) {
      entry.tr = rowElement(entry);
      rows.push(entry);
    }
    if (sort.key === "path" && !sort.descending) body.append(...batch.map((entry) => entry.tr));
    else applySort();
    for (const f of drawnListeners.splice(0)) f();
  }

  // A graded file's row, drawn at the next frame.
  function add(index, row) {
    pending.push({ index, row });
    if (frame === null) frame = requestAnimationFrame(draw);
  }

  // Resolves once every row added so far is drawn.
  function drawn() {
    if (frame === null) return Promise.resolve();
    return new Promise((resolve) => drawnListeners.push(resolve));
  }

  function showSummary(result, total) {
    summary.tBodies[0].replaceChildren(...result.perCase.map((entry) => element("tr", {}, [
      element("td", { textContent: entry.name }),
      element("td", { className: "number", textContent: `${entry.passed}/${total}` }),
    ])));
    summaryText.textContent = `${result.files} 個のファイルのうち、すべてのケースに合格したのは ${result.filesPassed} 個`
      + (result.assemblyErrors ? `、アセンブルエラーは ${result.assemblyErrors} 個` : "")
      + (result.unreadable ? `、読めなかったのは ${result.unreadable} 個` : "") + "です。";
  }

  // The similar groups; files equal to a model are marked in their rows.
  function showSimilar(groups, paths) {
    if (groups.length === 0) {
      similar.replaceChildren(element("p", { className: "note", textContent: "似ているファイルはありません。" }));
      return;
    }
    similar.replaceChildren(...groups.map((group) => {
      const heading = group.model ? `${group.reason}: 模範解答「${group.model}」` : group.reason;
      return element("section", {}, [element("h4", { textContent: heading }),
        element("ul", {}, group.files.map((k) => element("li", {}, [fileButton(paths[k])])))]);
    }));
    for (const group of groups) {
      if (!group.model) continue;
      for (const k of group.files) {
        const entry = rows.find((r) => r.index === k);
        if (!entry) continue;
        entry.tr.cells[0].append(element("span", { className: "modelmark", textContent: "模範解答と同じ",
          title: `模範解答「${group.model}」とメモリーの内容が同じ` }));
      }
    }
  }

  function showSkipped(paths) {
    skippedHeading.hidden = paths.length === 0;
    skipped.replaceChildren(...paths.map((path) => element("li", { textContent: path })));
  }

  return { begin, add, drawn, showSummary, showSimilar, showSkipped };
}
