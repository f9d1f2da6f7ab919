// The stock export as an XLSX file: the table goes into one sheet "库存"
// (numbers as numeric cells, texts as text cells, nothing styled), and the
// bytes go where the user says. Where the page can open a save-file dialog
// (the File System Access API) it does; where it cannot (the window's web
// view, browsers without the API) or the dialog fails, the file becomes a
// download under its name.

export const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

/** The workbook's bytes. The writer is large, so it is loaded on the first export only. */
export async function workbookBytes(table: (number | string)[][]): Promise<ArrayBuffer> {
  const { Workbook } = await import('exceljs');
  const book = new Workbook();
  book.addWorksheet('库存').addRows(table);
  return (await book.xlsx.writeBuffer()) as ArrayBuffer;
}

interface SaveFilePicker {
  showSaveFilePicker?: (options: {
    suggestedName: string;
    types: { description: string; accept: Record<string, string[]> }[];
  }) => Promise<FileSystemFileHandle>;
}

/**
 * "saved" into the file the user chose, "cancelled" when the user closed the
 * dialog (nothing is written), "downloaded" when the bytes went to the
 * platform as a download.
 */
export type SaveOutcome = 'saved' | 'cancelled' | 'downloaded';

export async function saveWorkbook(bytes: ArrayBuffer, fileName: string): Promise<SaveOutcome> {
  const host = window as Window & SaveFilePicker;
  if (host.showSaveFilePicker) {
    try {
      const file = await host.showSaveFilePicker({
        suggestedName: fileName,
        types: [{ description: 'Excel 文件', accept: { [XLSX_TYPE]: ['.xlsx'] } }],
      });
      const out = await file.createWritable();
      await out.write(bytes);
      await out.close();
      return 'saved';
    } catch (e) {
      if (e instanceof DOMException && e.name === 'AbortError') return 'cancelled';
      // Any other failure of the dialog or the write: fall back to a download.
    }
  }
  download(bytes, fileName);
  return 'downloaded';
}

function download(bytes: ArrayBuffer, fileName: string) {
  const url = URL.createObjectURL(new Blob([bytes], { type: XLSX_TYPE }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  // The download reads the blob after this handler returns; free it well after.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
